/*
 * Turns a WindowSize into text and back in one of two layouts, and keeps it in a file. Reading
 * gives nothing if any step fails, so a missing or broken file only costs the saved size. Decoding
 * first gathers the numbers; Checked then applies the 1..kLargest rule to width and height in both
 * layouts.
 */
#include "ui/main/window_size_setting.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/text_lines.h"

namespace elq::ui {

namespace {

constexpr std::string_view kComment = "# Elqworks: the size of an editor window when it closed\n";
constexpr int kLargest = 100000;  // pixels; anything beyond is a damaged file

std::optional<int> Number(std::string_view digits) {
    int value = 0;
    // from_chars accepts no blanks or plus sign and must use every character, so "640 ", "+640"
    // and an empty string all fail. A minus sign is read, and Checked then turns the negative
    // value away.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::optional<int> KeyNumber(std::string_view line, std::string_view key) {
    // The key must begin the line exactly, with no blank before the '='.
    if (!line.starts_with(key)) return std::nullopt;
    return Number(line.substr(key.size()));
}

// The numbers of a line split at blanks; nothing when a word is not a number.
std::optional<std::vector<int>> Numbers(std::string_view line) {
    std::vector<int> out;
    while (!line.empty()) {
        const size_t start = line.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos) break;
        line.remove_prefix(start);
        // For the last word, npos is clamped to the rest of the line.
        const size_t end = std::min(line.find_first_of(" \t\r\n"), line.size());
        const std::optional<int> n = Number(line.substr(0, end));
        if (!n) return std::nullopt;
        out.push_back(*n);
        line.remove_prefix(end);
    }
    return out;
}

std::optional<WindowSize> Checked(std::optional<int> width, std::optional<int> height,
                                  bool maximised) {
    auto valid = [](const std::optional<int>& n) { return n && *n >= 1 && *n <= kLargest; };
    // A width or height that is missing, zero, negative or above kLargest rejects the whole size,
    // the maximised flag included.
    if (!valid(width) || !valid(height)) return std::nullopt;
    return WindowSize{*width, *height, maximised};
}

std::optional<WindowSize> DecodeKeyLines(std::string_view text) {
    std::optional<int> width;
    std::optional<int> height;
    bool maximised = false;
    // Keys may come in any order, and other lines, the comment among them, are skipped. A key
    // given twice keeps the last value that parses.
    for (std::string_view line : SplitTextLines(text)) {
        if (const auto w = KeyNumber(line, "width=")) width = w;
        if (const auto h = KeyNumber(line, "height=")) height = h;
        // Only exactly 1 means maximised; any other number means not.
        if (const auto m = KeyNumber(line, "maximised=")) maximised = *m == 1;
    }
    return Checked(width, height, maximised);
}

std::optional<WindowSize> DecodeOneLine(std::string_view text) {
    const std::vector<std::string_view> lines = SplitTextLines(text);
    if (lines.empty()) return std::nullopt;
    // Only the first line is read, and it must hold exactly three numbers, e.g. "900 640 0".
    const std::optional<std::vector<int>> n = Numbers(lines.front());
    if (!n || n->size() != 3) return std::nullopt;
    // In this layout any nonzero third number means maximised.
    return Checked((*n)[0], (*n)[1], (*n)[2] != 0);
}

std::string Path(const std::string& folder, std::string_view fileName) {
    // Folder and file name are joined as they stand, with no separator added.
    return folder.empty() ? std::string() : folder + std::string(fileName);
}

}  // namespace

std::string EncodeWindowSize(const WindowSize& size, WindowSizeLayout layout) {
    const std::string maximised = size.maximised ? "1" : "0";
    if (layout == WindowSizeLayout::kOneLine) {
        return std::to_string(size.width) + " " + std::to_string(size.height) + " " + maximised +
               "\n";
    }
    return std::string(kComment) + "width=" + std::to_string(size.width) +
           "\nheight=" + std::to_string(size.height) + "\nmaximised=" + maximised + "\n";
}

std::optional<WindowSize> DecodeWindowSize(std::string_view text, WindowSizeLayout layout) {
    return layout == WindowSizeLayout::kOneLine ? DecodeOneLine(text) : DecodeKeyLines(text);
}

std::optional<WindowSize> ReadWindowSizeFile(const std::string& path, WindowSizeLayout layout) {
    std::error_code error;
    // The error_code form keeps exists from throwing; an error counts as a missing file.
    if (path.empty() || !std::filesystem::exists(path, error)) return std::nullopt;
    std::string text;
    if (!ReadFileBytes(path, text).ok()) return std::nullopt;
    return DecodeWindowSize(text, layout);
}

Status WriteWindowSizeFile(const std::string& path, const WindowSize& size,
                           WindowSizeLayout layout) {
    if (path.empty()) return Status::Ok();  // nowhere to keep it
    // The folder is made before writing. If making it fails, its Status is returned and nothing is
    // written.
    if (const Status made = CreateFoldersFor(path); !made.ok()) return made;
    return WriteFileSafely(path, EncodeWindowSize(size, layout));
}

std::optional<WindowSize> ReadWindowSize(const std::string& folder, std::string_view fileName) {
    return ReadWindowSizeFile(Path(folder, fileName), WindowSizeLayout::kKeyLines);
}

Status WriteWindowSize(const std::string& folder, std::string_view fileName,
                       const WindowSize& size) {
    return WriteWindowSizeFile(Path(folder, fileName), size, WindowSizeLayout::kKeyLines);
}

}  // namespace elq::ui
