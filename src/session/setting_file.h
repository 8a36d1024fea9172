// A setting kept in a small text file of its own beside elq.cfg, so that elq.cfg's layout stays
// as other readers know it: a comment line, then "key=value".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace elq {

struct SettingFile {
    std::string_view fileName;  // in the configuration folder
    std::string_view comment;   // the first line, with its "# " and line end
    std::string_view key;       // with its "="
};

std::string EncodeSetting(const SettingFile& file, std::string_view value);
// The values of the lines that give the key, in file order (the last valid one counts).
std::vector<std::string_view> SettingValues(const SettingFile& file, std::string_view text);

// Nothing when there is no folder, no such file or it cannot be read.
std::optional<std::string> ReadSettingText(const std::string& folder, const SettingFile& file);
// Written through a temporary file, so a failed write keeps the old one.
Status WriteSetting(const std::string& folder, const SettingFile& file, std::string_view value);

}  // namespace elq
