/*
 * Keeps a window frame on a screen: AvailableAreaFor picks the free area, and FitInside shrinks
 * the frame and moves it into that area.
 */
#include "ui/main/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace elq::ui {

QRect FitInside(const QRect& frame, const QRect& area) {
    if (area.isEmpty()) return frame;
    const QSize size = frame.size().boundedTo(area.size());
    // The clamp's upper end is the last x at which the shrunk frame still ends inside the area.
    // For example, an area 1920 wide with a frame of 400 at x 1800 gives x 1520.
    const int x = std::clamp(frame.x(), area.left(), area.left() + area.width() - size.width());
    const int y = std::clamp(frame.y(), area.top(), area.top() + area.height() - size.height());
    return QRect(QPoint(x, y), size);
}

QRect AvailableAreaFor(const QWidget& window, const QRect& frame) {
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (screen == nullptr) screen = window.screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    // With no screen at all the result is an empty rectangle, which FitInside leaves alone.
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

}  // namespace elq::ui
