/*
 * Keeps a newest-first list of at most kMostKept absolute paths. Add and Remove change it in
 * memory; Read and Write move it between memory and the list's file in a folder.
 */
#include "session/recent_files.h"

#include <algorithm>

#include "base/text_lines.h"

namespace elq {

namespace {

// Only absolute paths without CR or LF are kept, because each path takes exactly one line of the
// file.
bool Keepable(std::string_view path) {
    return !path.empty() && path.front() == '/' && path.find_first_of("\r\n") == path.npos;
}

}  // namespace

RecentFiles::RecentFiles(std::string_view fileName, std::string_view what)
    : file_name_(fileName),
      comment_("# Elqworks: the " + std::string(what) +
               " last opened or saved, newest first (File > Open recent)\n") {}

std::string RecentFiles::Encode() const {
    std::string text(comment_);
    for (const std::string& path : paths_)
        text += path + "\n";
    return text;
}

void RecentFiles::Decode(std::string_view text) {
    paths_.clear();
    for (const std::string_view line : SplitTextLines(text)) {
        if (!Keepable(line)) continue;  // the comment, and lines that name no absolute path
        const std::string path(line);
        // A repeated path keeps only its first, newest occurrence.
        if (std::find(paths_.begin(), paths_.end(), path) != paths_.end()) continue;
        paths_.push_back(path);
        // Reading stops once ten paths are kept, so an edited file with more lines is cut to the
        // newest ten.
        if (paths_.size() == kMostKept) break;
    }
}

void RecentFiles::Read(const std::string& folder) {
    std::string text;
    // An unreadable file decodes as empty text, which clears the list.
    if (!ReadFileBytes(folder + file_name_, text).ok()) text.clear();
    Decode(text);
}

Status RecentFiles::Write(const std::string& folder) const {
    return WriteFileSafely(folder + file_name_, Encode());
}

void RecentFiles::Add(const std::string& path) {
    if (!Keepable(path)) return;
    // An older entry is removed first, so re-adding a path moves it to the front instead of
    // listing it twice.
    Remove(path);
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > kMostKept) paths_.resize(kMostKept);
}

void RecentFiles::Remove(const std::string& path) {
    paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end());
}

}  // namespace elq
