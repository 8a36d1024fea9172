/*
 * Reads the patch names, one per line, from the user's file in folder when it exists, else from
 * the shipped text.
 */
#include "ui/main/patch_names.h"

#include <filesystem>
#include <system_error>

#include "base/safe_file.h"

namespace elq::ui {

PatchNames ParsePatchNames(std::string_view text) {
    PatchNames names;
    // Only as many lines as PatchNames holds are read; extra lines are ignored, and names past the
    // end of the text keep their default.
    for (std::string& name : names) {
        if (text.empty()) break;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        name = line;
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return names;
}

PatchNamesLoad LoadPatchNames(const std::string& folder, std::string_view shippedText) {
    const std::string path = folder + std::string(kPatchesFileName);
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        std::string bytes;
        FileResult read = ReadFileBytes(path, bytes);
        if (read.ok) return {ParsePatchNames(bytes), {}};
        // A file that exists but cannot be read falls back to the shipped names and passes the
        // read's message on.
        return {ParsePatchNames(shippedText), read.message};
    }
    return {ParsePatchNames(shippedText), {}};
}

}  // namespace elq::ui
