/*
 * Writes and reads the window-panes file. EncodePaneSizes writes a comment line and four named
 * lines. DecodePaneSizes takes the lines in any order, ignores unknown ones, and gives nothing
 * unless all four names have a valid line.
 */
#include "ui/main/pane_sizes.h"

#include <charconv>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/text_lines.h"

namespace elq::ui {

namespace {

constexpr std::string_view kComment =
    "# Elqworks: the main window's place, size and pane borders (logical pixels)\n";
constexpr int kLargest = 100000;  // beyond any screen; bounds what a damaged file can ask for

// folder is joined to the file name without a separator, so it must already end in one.
std::string Path(const std::string& folder) {
    return folder + std::string(kPaneSizesFileName);
}

// The numbers after name on its line, when the line starts with name and a blank.
std::optional<std::vector<int>> Numbers(std::string_view line, std::string_view name,
                                        size_t count) {
    // Requiring a blank after the name keeps "upperX 3" and a bare "upper" from matching.
    if (!line.starts_with(name) || line.size() <= name.size() || line[name.size()] != ' ')
        return std::nullopt;
    std::vector<int> numbers;
    const char* at = line.data() + name.size();
    const char* end = line.data() + line.size();
    while (at < end) {
        while (at < end && *at == ' ')
            ++at;
        if (at == end) break;
        int value = 0;
        // from_chars takes a leading minus but no plus and stops at a non-digit. For "12px" it
        // reads 12, then the next pass fails on "px" and rejects the line.
        const auto [next, error] = std::from_chars(at, end, value);
        if (error != std::errc() || value < -kLargest || value > kLargest) return std::nullopt;
        numbers.push_back(value);
        at = next;
    }
    // Too few or too many numbers reject the line: "window 1 2 3" does not count.
    if (numbers.size() != count) return std::nullopt;
    return numbers;
}

}  // namespace

std::string EncodePaneSizes(const PaneSizes& sizes) {
    std::string text(kComment);
    text += "window " + std::to_string(sizes.x) + " " + std::to_string(sizes.y) + " " +
            std::to_string(sizes.width) + " " + std::to_string(sizes.height) + "\n";
    text += "maximized " + std::to_string(sizes.maximized ? 1 : 0) + "\n";
    text += "upper " + std::to_string(sizes.upperHeight) + "\n";
    text += "folders " + std::to_string(sizes.folderWidth) + "\n";
    return text;
}

std::optional<PaneSizes> DecodePaneSizes(std::string_view text) {
    std::optional<std::vector<int>> window, maximized, upper, folders;
    for (const std::string_view line : SplitTextLines(text)) {
        // A later valid line of a name replaces an earlier one; an invalid line leaves the earlier
        // in place.
        if (auto n = Numbers(line, "window", 4)) window = n;
        if (auto n = Numbers(line, "maximized", 1)) maximized = n;
        if (auto n = Numbers(line, "upper", 1)) upper = n;
        if (auto n = Numbers(line, "folders", 1)) folders = n;
    }
    if (!window || !maximized || !upper || !folders) return std::nullopt;
    PaneSizes sizes{(*window)[0],         (*window)[1], (*window)[2], (*window)[3],
                    (*maximized)[0] != 0, (*upper)[0],  (*folders)[0]};
    // x and y may be negative; only the width and height must be positive, and the pane borders at
    // least zero.
    if (sizes.width <= 0 || sizes.height <= 0 || sizes.upperHeight < 0 || sizes.folderWidth < 0)
        return std::nullopt;
    return sizes;
}

std::optional<PaneSizes> ReadPaneSizes(const std::string& folder) {
    std::error_code error;
    // A missing file and a failed existence check both give nothing without trying the read.
    if (!std::filesystem::exists(Path(folder), error)) return std::nullopt;
    std::string text;
    if (!ReadFileBytes(Path(folder), text).ok()) return std::nullopt;
    return DecodePaneSizes(text);
}

Status WritePaneSizes(const std::string& folder, const PaneSizes& sizes) {
    return WriteFileSafely(Path(folder), EncodePaneSizes(sizes));
}

}  // namespace elq::ui
