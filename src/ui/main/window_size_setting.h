// The size an editor window had when it was last closed, in a small text file of its own in
// the configuration folder (elq.cfg keeps its layout). Each window's file keeps the layout it
// has always had, so that sizes users already have are read back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/safe_file.h"

namespace elq::ui {

enum class WindowSizeLayout {
    kKeyLines,  // a comment line, then "width=W", "height=H" and "maximised=0" or "=1"
    kOneLine,   // "W H M", e.g. "900 640 0"
};

inline constexpr std::string_view kEventListSizeFileName = "event-list-window.txt";  // key lines
inline constexpr std::string_view kPianoRollSizeFileName = "piano-roll-window.txt";  // one line

struct WindowSize {
    int width = 0;
    int height = 0;
    bool maximised = false;
    bool operator==(const WindowSize&) const = default;
};

std::string EncodeWindowSize(const WindowSize& size,
                             WindowSizeLayout layout = WindowSizeLayout::kKeyLines);
// Nothing unless the text gives a width and a height of 1 to 100000 pixels.
std::optional<WindowSize> DecodeWindowSize(std::string_view text,
                                           WindowSizeLayout layout = WindowSizeLayout::kKeyLines);

// Nothing when the path is empty or the file missing, unreadable or damaged.
std::optional<WindowSize> ReadWindowSizeFile(const std::string& path, WindowSizeLayout layout);
// Written through a temporary file, so a failed write keeps the old one; the folder is made
// when it is missing. An empty path keeps nothing.
Status WriteWindowSizeFile(const std::string& path, const WindowSize& size,
                           WindowSizeLayout layout);

// The file fileName (in key lines) of the configuration folder; nothing for an empty folder.
std::optional<WindowSize> ReadWindowSize(const std::string& folder, std::string_view fileName);
Status WriteWindowSize(const std::string& folder, std::string_view fileName,
                       const WindowSize& size);

}  // namespace elq::ui
