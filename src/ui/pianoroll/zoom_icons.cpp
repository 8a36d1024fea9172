/*
 * Draws both zoom icons with one routine on a transparent 12-pixel pixmap. The icon is a vertical
 * middle bar with two horizontal arrows, facing away from it or toward it.
 */
#include "ui/pianoroll/zoom_icons.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace elq::pianoroll {

namespace {

constexpr int kSize = 12;

// A horizontal arrow on the middle line from x to the tip.
void Arrow(QPainter& p, double from, double tip) {
    const double mid = kSize / 2.0;
    // head is the arrowhead's depth, signed against the direction. The line stops at the head's
    // base, and the triangle fills the rest up to tip.
    const double head = tip > from ? -3 : 3;
    p.drawLine(QPointF(from, mid), QPointF(tip + head, mid));
    p.drawPolygon(
        QPolygonF({QPointF(tip, mid), QPointF(tip + head, mid - 3), QPointF(tip + head, mid + 3)}));
}

QIcon Draw(bool apart) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::black);
    const double mid = kSize / 2.0;
    p.drawLine(QPointF(mid, 2), QPointF(mid, kSize - 2));
    if (apart) {
        // The arrows start one pixel either side of the bar and end half a pixel inside the
        // pixmap's edges.
        Arrow(p, mid - 1, 0.5);
        Arrow(p, mid + 1, kSize - 0.5);
    } else {
        // The arrows start at the edges and stop 1.5 pixels short of the bar.
        Arrow(p, 0, mid - 1.5);
        Arrow(p, kSize, mid + 1.5);
    }
    return QIcon(pixmap);
}

}  // namespace

QIcon SmallerScaleIcon() {
    return Draw(false);
}

QIcon LargerScaleIcon() {
    return Draw(true);
}

}  // namespace elq::pianoroll
