// File > "Open recent": the last programs, or the last MIDI files, opened or saved, newest
// first, each list in a small text file beside elq.cfg (whose layout stays as it is).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/safe_file.h"

namespace elq {

inline constexpr std::string_view kRecentProgramsFileName = "recent-programs.txt";
inline constexpr std::string_view kRecentMidiFilesFileName = "recent-midi-files.txt";

class RecentFiles {
  public:
    static constexpr size_t kMostKept = 10;

    // fileName: the list's file in the settings folder; what: its files, named in the comment
    // that heads it ("programs").
    RecentFiles(std::string_view fileName, std::string_view what);

    // A comment line, then one absolute path a line. Paths holding a line end cannot be kept.
    std::string Encode() const;
    void Decode(std::string_view text);

    // Reads folder's file; a missing or unreadable file leaves the list empty.
    void Read(const std::string& folder);
    // Written through a temporary file, so a failed write keeps the old one.
    Status Write(const std::string& folder) const;

    // Puts path first, dropping an older entry of it and the eleventh.
    void Add(const std::string& path);
    void Remove(const std::string& path);
    const std::vector<std::string>& Paths() const { return paths_; }

  private:
    std::string file_name_;
    std::string comment_;
    std::vector<std::string> paths_;
};

}  // namespace elq
