// Geometry of the main window, kept in twips as the layout table gives it and turned into
// logical pixels (twips.h): where the window's parts stand at the start. Beyond that the
// splitters share the window out (frm_elq_panes.cpp).
#pragma once

#include <QRect>

#include "ui/main/twips.h"

namespace elq::ui {

constexpr int TwipsOf(int pixels) {
    return pixels * kTwipsPerPixel;
}

struct TwipBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    QRect ToPixels() const { return TwipRect(left, top, width, height); }
};

namespace layout {
constexpr int kWindowWidth = 12000;
constexpr int kWindowHeight = 9000;
constexpr TwipBox kRun{30, 240, 855, 375};
constexpr TwipBox kStop{30, 840, 855, 375};
constexpr TwipBox kSilence{30, 1440, 855, 375};
constexpr TwipBox kHelp{30, 2040, 855, 375};
constexpr TwipBox kFrame1{960, 120, 5535, 2535};
constexpr TwipBox kDialog{6600, 0, 5295, 3255};
constexpr TwipBox kLabel1{120, 3000, 660, 255};
constexpr TwipBox kSection{840, 2970, 1455, 315};
constexpr TwipBox kEditor{0, 3240, 11895, 5895};
// On-screen control 1; each further control sits 100 twips right of the previous one.
constexpr TwipBox kControlLabel1{2385, 2700, 735, 255};
constexpr TwipBox kControlValue1{2385, 2940, 735, 255};
constexpr int kControlGap = 100;
}  // namespace layout

// Left edge (twips) of on-screen control n (1..5).
constexpr int ControlLeft(int control) {
    return layout::kControlLabel1.left +
           (control - 1) * (layout::kControlLabel1.width + layout::kControlGap);
}

}  // namespace elq::ui
