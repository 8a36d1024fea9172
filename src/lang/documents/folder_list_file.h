// Folder list files (.mfl): plain text, one folder per line, each line ended by CR LF. On
// reading every line is one entry, empty lines included; the last line may lack its line end,
// and a line ended by LF alone counts as a line too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace elq::lang {

std::vector<std::string> ParseFolderList(std::string_view bytes);

// Reads the folder list file at path into folders. A failure's message names the file; folders
// is unchanged on failure.
Status ReadFolderListFile(const std::string& path, std::vector<std::string>& folders);

// Every folder followed by CR LF; an empty list is an empty text.
std::string FormatFolderList(const std::vector<std::string>& folders);

// Writes the folder list file at path, replacing one that is there; on failure the old file
// stays as it was. A failure's message names the file.
Status WriteFolderListFile(const std::string& path, const std::vector<std::string>& folders);

}  // namespace elq::lang
