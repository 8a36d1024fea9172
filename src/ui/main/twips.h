// Window geometry is laid out in twips; on screen 15 twips make one logical pixel.
#pragma once

#include <QRect>
#include <cmath>

namespace elq::ui {

constexpr int kTwipsPerPixel = 15;

// Pixels for a length or position in twips, rounded to the nearest pixel.
inline int TwipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

inline QRect TwipRect(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

}  // namespace elq::ui
