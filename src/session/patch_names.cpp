/*
 * Fills the 128 patch names from text lines, preferring the user's patches.ini in the folder over
 * the shipped text.
 */
#include "session/patch_names.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "base/safe_file.h"
#include "base/text_lines.h"

namespace elq {

PatchNames ParsePatchNames(std::string_view text) {
    PatchNames names;
    const std::vector<std::string_view> lines = SplitTextLines(text);
    for (size_t i = 0; i < names.size() && i < lines.size(); ++i)
        names[i] = lines[i];
    return names;
}

PatchNamesLoad LoadPatchNames(const std::string& folder, std::string_view shippedText) {
    const std::string path = folder + std::string(kPatchesFileName);
    std::error_code error;
    // When the existence check itself fails, the shipped names are used with an ok status.
    if (std::filesystem::exists(path, error)) {
        std::string bytes;
        Status read = ReadFileBytes(path, bytes);
        if (read.ok()) return {ParsePatchNames(bytes), {}};
        // The user's file exists but cannot be read: the shipped names are used, and the read
        // error goes back so the caller can report it.
        return {ParsePatchNames(shippedText), read};
    }
    return {ParsePatchNames(shippedText), {}};
}

}  // namespace elq
