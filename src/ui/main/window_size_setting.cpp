#include "ui/main/window_size_setting.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "base/text_lines.h"

namespace elq::ui {

namespace {

constexpr std::string_view kComment = "# Elqworks: the size of an editor window when it closed\n";
constexpr int kLargest = 100000;

std::optional<int> Number(std::string_view line, std::string_view key) {
    if (!line.starts_with(key)) return std::nullopt;
    const std::string_view digits = line.substr(key.size());
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::string Path(const std::string& folder, std::string_view fileName) {
    return folder + std::string(fileName);
}

}  // namespace

std::string EncodeWindowSize(const WindowSize& size) {
    return std::string(kComment) + "width=" + std::to_string(size.width) +
           "\nheight=" + std::to_string(size.height) +
           "\nmaximised=" + (size.maximised ? "1" : "0") + "\n";
}

std::optional<WindowSize> DecodeWindowSize(std::string_view text) {
    std::optional<int> width;
    std::optional<int> height;
    WindowSize size;
    for (std::string_view line : SplitTextLines(text)) {
        if (const auto w = Number(line, "width=")) width = w;
        if (const auto h = Number(line, "height=")) height = h;
        if (const auto m = Number(line, "maximised=")) size.maximised = *m == 1;
    }
    auto valid = [](const std::optional<int>& n) { return n && *n >= 1 && *n <= kLargest; };
    if (!valid(width) || !valid(height)) return std::nullopt;
    size.width = *width;
    size.height = *height;
    return size;
}

std::optional<WindowSize> ReadWindowSize(const std::string& folder, std::string_view fileName) {
    std::error_code error;
    if (folder.empty() || !std::filesystem::exists(Path(folder, fileName), error))
        return std::nullopt;
    std::string text;
    if (!ReadFileBytes(Path(folder, fileName), text).ok()) return std::nullopt;
    return DecodeWindowSize(text);
}

Status WriteWindowSize(const std::string& folder, std::string_view fileName,
                       const WindowSize& size) {
    return WriteFileSafely(Path(folder, fileName), EncodeWindowSize(size));
}

}  // namespace elq::ui
