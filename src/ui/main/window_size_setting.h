// The size an editor window had when it was last closed, in a small text file of its own in
// the configuration folder (elq.cfg keeps its layout).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/safe_file.h"

namespace elq::ui {

inline constexpr std::string_view kEventListSizeFileName = "event-list-window.txt";

struct WindowSize {
    int width = 0;
    int height = 0;
    bool maximised = false;
    bool operator==(const WindowSize&) const = default;
};

// A comment line, then "width=W", "height=H" and "maximised=0" or "=1".
std::string EncodeWindowSize(const WindowSize& size);
// Nothing unless the text gives a width and a height of 1 to 100000 pixels.
std::optional<WindowSize> DecodeWindowSize(std::string_view text);

// Nothing when the file is missing, unreadable or damaged.
std::optional<WindowSize> ReadWindowSize(const std::string& folder, std::string_view fileName);
// Written through a temporary file, so a failed write keeps the old one.
Status WriteWindowSize(const std::string& folder, std::string_view fileName,
                       const WindowSize& size);

}  // namespace elq::ui
