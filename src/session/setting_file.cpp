/*
 * Reads and writes a setting kept in a one-value file inside a configuration folder. EncodeSetting
 * builds the whole file text as the comment line followed by the key, the value and a line end.
 * WriteSetting writes that text in one go, and ReadSettingText with SettingValues brings back
 * every value given for the key.
 */
#include "session/setting_file.h"

#include <filesystem>
#include <system_error>

#include "base/safe_file.h"
#include "base/text_lines.h"

namespace elq {

namespace {

std::string PathOf(const std::string& folder, const SettingFile& file) {
    // Plain concatenation, so folder must already end with its path separator.
    return folder + std::string(file.fileName);
}

}  // namespace

std::string EncodeSetting(const SettingFile& file, std::string_view value) {
    return std::string(file.comment) + std::string(file.key) + std::string(value) + "\n";
}

std::vector<std::string_view> SettingValues(const SettingFile& file, std::string_view text) {
    std::vector<std::string_view> values;
    for (std::string_view line : SplitTextLines(text)) {
        // A line counts only when it starts with the key, "=" included, and its value is the rest
        // of the line: key "port=" and line "port=3" give "3". The results are views into text, so
        // text must outlive them.
        if (line.starts_with(file.key)) values.push_back(line.substr(file.key.size()));
    }
    return values;
}

std::optional<std::string> ReadSettingText(const std::string& folder, const SettingFile& file) {
    std::error_code error;
    // An empty folder means there is no configuration folder, and an error from exists counts as
    // no file.
    if (folder.empty() || !std::filesystem::exists(PathOf(folder, file), error))
        return std::nullopt;
    std::string text;
    if (!ReadFileBytes(PathOf(folder, file), text).ok()) return std::nullopt;
    return text;
}

Status WriteSetting(const std::string& folder, const SettingFile& file, std::string_view value) {
    return WriteFileSafely(PathOf(folder, file), EncodeSetting(file, value));
}

}  // namespace elq
