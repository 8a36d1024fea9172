/*
 * Reads and writes the middle-C setting through the shared setting-file helpers. kFile gives the
 * file name, its comment line and the "middle-c=" key.
 */
#include "session/middle_c_setting.h"

#include "session/setting_file.h"

namespace elq {

namespace {

constexpr SettingFile kFile{
    kMiddleCFileName,
    "# Elqworks: the octave of key 60 in note names, C3, C4 or C5 (Settings > Middle C)\n",
    "middle-c="};

}  // namespace

std::string EncodeMiddleC(MiddleC middle) {
    return EncodeSetting(kFile, MiddleCText(middle));
}

std::optional<MiddleC> DecodeMiddleC(std::string_view text) {
    std::optional<MiddleC> found;
    // Every value of the key is tried and the last one MiddleCFromText accepts wins; values it
    // rejects leave the earlier result standing.
    for (std::string_view value : SettingValues(kFile, text)) {
        if (const std::optional<MiddleC> middle = MiddleCFromText(value)) found = middle;
    }
    return found;
}

std::optional<MiddleC> ReadMiddleC(const std::string& folder) {
    const std::optional<std::string> text = ReadSettingText(folder, kFile);
    return text ? DecodeMiddleC(*text) : std::nullopt;
}

Status WriteMiddleC(const std::string& folder, MiddleC middle) {
    return WriteSetting(folder, kFile, MiddleCText(middle));
}

}  // namespace elq
