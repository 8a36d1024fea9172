// Whole-file reading, and writing that never leaves a half-written file behind.
#pragma once

#include <string>
#include <string_view>

#include "base/status.h"

namespace elq {

// A failure's message is a sentence for the user naming the path and the system's reason.

// Reads every byte of the file at path into bytes (replacing its contents).
Status ReadFileBytes(const std::string& path, std::string& bytes);

// Writes bytes to path: they go to a new temporary file in the target's folder, which is flushed
// to disk and then renamed over path. On any failure the temporary file is removed and a file
// that was at path stays exactly as it was. A replaced file's permission bits are kept; a new
// file gets the usual ones (0666 less the umask). A symbolic link at path is followed, so the
// file it names is replaced and the link stays.
Status WriteFileSafely(const std::string& path, std::string_view bytes);

// Makes the folders that path's folder part names, where they do not exist yet (mode 0777 less
// the umask). Fails when one cannot be made or a part is not a folder.
Status CreateFoldersFor(const std::string& path);

}  // namespace elq
