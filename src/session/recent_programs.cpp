/*
 * Keeps the newest-first list of recently opened or saved programs in recent-programs.txt, with at
 * most kMostKept absolute paths. Add and Remove change it in memory; Read and Write move it to and
 * from the file.
 */
#include "session/recent_programs.h"

#include <algorithm>

#include "base/text_lines.h"

namespace elq {

namespace {

constexpr std::string_view kComment =
    "# Elqworks: the programs last opened or saved, newest first (File > Open recent)\n";

// Only absolute paths without CR or LF are kept, because each path takes exactly one line.
bool Keepable(std::string_view path) {
    return !path.empty() && path.front() == '/' && path.find_first_of("\r\n") == path.npos;
}

}  // namespace

std::string RecentPrograms::Encode() const {
    std::string text(kComment);
    for (const std::string& path : paths_)
        text += path + "\n";
    return text;
}

void RecentPrograms::Decode(std::string_view text) {
    paths_.clear();
    for (const std::string_view line : SplitTextLines(text)) {
        if (!Keepable(line)) continue;  // the comment, and lines that name no absolute path
        const std::string path(line);
        // A repeated path keeps only its first, newest occurrence.
        if (std::find(paths_.begin(), paths_.end(), path) != paths_.end()) continue;
        paths_.push_back(path);
        // Reading stops at kMostKept paths, so later lines are ignored.
        if (paths_.size() == kMostKept) break;
    }
}

void RecentPrograms::Read(const std::string& folder) {
    std::string text;
    // An unreadable or missing file decodes as empty text, which clears the list.
    if (!ReadFileBytes(folder + std::string(kRecentProgramsFileName), text).ok) text.clear();
    Decode(text);
}

FileResult RecentPrograms::Write(const std::string& folder) const {
    return WriteFileSafely(folder + std::string(kRecentProgramsFileName), Encode());
}

void RecentPrograms::Add(const std::string& path) {
    if (!Keepable(path)) return;
    // Removing an older entry first makes re-adding a path move it to the front.
    Remove(path);
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > kMostKept) paths_.resize(kMostKept);
}

void RecentPrograms::Remove(const std::string& path) {
    paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end());
}

}  // namespace elq
