#include "session/middle_c_setting.h"

#include <filesystem>
#include <system_error>

#include "base/safe_file.h"
#include "base/text_lines.h"

namespace elq {

namespace {

constexpr std::string_view kComment =
    "# Elqworks: the octave of key 60 in note names, C3, C4 or C5 (Settings > Middle C)\n";
constexpr std::string_view kKey = "middle-c=";

std::string Path(const std::string& folder) {
    return folder + std::string(kMiddleCFileName);
}

}  // namespace

std::string EncodeMiddleC(MiddleC middle) {
    return std::string(kComment) + std::string(kKey) + MiddleCText(middle) + "\n";
}

std::optional<MiddleC> DecodeMiddleC(std::string_view text) {
    std::optional<MiddleC> found;
    for (std::string_view line : SplitTextLines(text)) {
        if (!line.starts_with(kKey)) continue;
        if (const std::optional<MiddleC> middle = MiddleCFromText(line.substr(kKey.size())))
            found = middle;
    }
    return found;
}

std::optional<MiddleC> ReadMiddleC(const std::string& folder) {
    std::error_code error;
    if (folder.empty() || !std::filesystem::exists(Path(folder), error)) return std::nullopt;
    std::string text;
    if (!ReadFileBytes(Path(folder), text).ok()) return std::nullopt;
    return DecodeMiddleC(text);
}

Status WriteMiddleC(const std::string& folder, MiddleC middle) {
    return WriteFileSafely(Path(folder), EncodeMiddleC(middle));
}

}  // namespace elq
