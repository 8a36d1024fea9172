/*
 * Reads and writes a folder list as text, one folder per line. Parsing splits at LF and drops one
 * CR before it, and formatting ends every folder with CR LF, so a formatted list of folders
 * without line breaks parses back to the same folders. Reading and writing return the file
 * helper's message, which is empty on success.
 */
#include "lang/folder_list_file.h"

#include "base/safe_file.h"

namespace elq::lang {

// Blank lines are kept, but a final line break adds no entry: "a\r\nb" gives {"a","b"} and "a\n\n"
// gives {"a",""}.
std::vector<std::string> ParseFolderList(std::string_view bytes) {
    std::vector<std::string> folders;
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        folders.emplace_back(line);
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
    return folders;
}

std::string ReadFolderListFile(const std::string& path, std::vector<std::string>& folders) {
    std::string bytes;
    if (FileResult read = ReadFileBytes(path, bytes); !read.ok) return read.message;
    folders = ParseFolderList(bytes);
    return {};
}

std::string FormatFolderList(const std::vector<std::string>& folders) {
    std::string bytes;
    for (const std::string& folder : folders)
        bytes += folder + "\r\n";
    return bytes;
}

std::string WriteFolderListFile(const std::string& path, const std::vector<std::string>& folders) {
    return WriteFileSafely(path, FormatFolderList(folders)).message;
}

}  // namespace elq::lang
