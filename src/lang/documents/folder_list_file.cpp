/*
 * Reads and writes a folder list file that holds one folder per line, each written with a CR LF
 * ending. Reading splits the bytes with SplitTextLines and keeps each line as a folder. When the
 * read fails, its status is returned and folders is left unchanged.
 */
#include "lang/documents/folder_list_file.h"

#include "base/safe_file.h"
#include "base/text_lines.h"

namespace elq::lang {

std::vector<std::string> ParseFolderList(std::string_view bytes) {
    std::vector<std::string> folders;
    for (const std::string_view line : SplitTextLines(bytes))
        folders.emplace_back(line);
    return folders;
}

Status ReadFolderListFile(const std::string& path, std::vector<std::string>& folders) {
    std::string bytes;
    if (Status read = ReadFileBytes(path, bytes); !read.ok()) return read;
    folders = ParseFolderList(bytes);
    return {};
}

std::string FormatFolderList(const std::vector<std::string>& folders) {
    std::string bytes;
    for (const std::string& folder : folders)
        bytes += folder + "\r\n";
    return bytes;
}

Status WriteFolderListFile(const std::string& path, const std::vector<std::string>& folders) {
    return WriteFileSafely(path, FormatFolderList(folders));
}

}  // namespace elq::lang
