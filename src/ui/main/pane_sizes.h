// The main window's place and size and where the user moved the borders between its panes,
// kept in a small text file of their own beside elq.cfg, so that elq.cfg keeps its format.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/safe_file.h"

namespace elq::ui {

inline constexpr std::string_view kPaneSizesFileName = "window-panes.txt";

struct PaneSizes {
    int x = 0;  // the window's frame, in logical pixels
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
    int upperHeight = 0;  // the area over the editor
    int folderWidth = 0;  // the buttons and the folder box, left of the console

    bool operator==(const PaneSizes&) const = default;
};

// "name value..." lines after a comment line.
std::string EncodePaneSizes(const PaneSizes& sizes);
// Nothing unless every line is there with sensible numbers: a damaged file gives the
// starting arrangement, never a window of no size.
std::optional<PaneSizes> DecodePaneSizes(std::string_view text);

std::optional<PaneSizes> ReadPaneSizes(const std::string& folder);
// Written through a temporary file, so a failed write keeps the old one.
Status WritePaneSizes(const std::string& folder, const PaneSizes& sizes);

}  // namespace elq::ui
