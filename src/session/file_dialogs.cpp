/*
 * Only the file name is checked for a dot, so "/a.b/song" still gets the extension.
 */
#include "session/file_dialogs.h"

#include "lang/file_walk.h"

namespace elq {

std::string WithDefaultExtension(const std::string& path, const std::string& ext) {
    if (lang::SplitPath(path).fileName.find('.') != std::string::npos) return path;
    return path + ext;
}

}  // namespace elq
