/*
 * Draws the event list's button pictures at run time with QPainter. Picture paints the face they
 * share, a rounded, top-lit box with a border on a transparent pixmap of kButtonPictureSize, and
 * hands a centred square to a symbol lambda. Each public function supplies only its symbol: a
 * green triangle, a red square, a blue question mark or a grey cross.
 */
#include "ui/events/button_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace elq::ui {

namespace {

// A raised face with the symbol drawn over it.
QPixmap Picture(const std::function<void(QPainter&, const QRectF&)>& symbol) {
    QPixmap pixmap(kButtonPictureSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel border on whole pixels, inside the pixmap.
    const QRectF face = QRectF(pixmap.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient shade(face.topLeft(), face.bottomLeft());
    shade.setColorAt(0, QColor(250, 250, 252));
    shade.setColorAt(1, QColor(196, 206, 220));
    p.setPen(QColor(110, 120, 140));
    p.setBrush(shade);
    p.drawRoundedRect(face, 4, 4);
    // The symbol box is a square 10 pixels shorter than the face: a 25-pixel pixmap gives a face
    // 24 tall and a centred 14 by 14 box.
    const qreal side = face.height() - 10;
    const QRectF box(face.center().x() - side / 2, face.center().y() - side / 2, side, side);
    symbol(p, box);
    return pixmap;
}

}  // namespace

QPixmap PlayPicture() {
    return Picture([](QPainter& p, const QRectF& box) {
        QPainterPath triangle;
        // The triangle sits one pixel right of the box and its tip is on the box's vertical
        // centre.
        triangle.moveTo(box.left() + 1, box.top());
        triangle.lineTo(box.right() + 1, box.center().y());
        triangle.lineTo(box.left() + 1, box.bottom());
        triangle.closeSubpath();
        p.setPen(QPen(QColor(0, 90, 0), 1));
        p.setBrush(QColor(40, 170, 60));
        p.drawPath(triangle);
    });
}

QPixmap StopPicture() {
    return Picture([](QPainter& p, const QRectF& box) {
        p.setPen(QPen(QColor(120, 0, 0), 1));
        p.setBrush(QColor(210, 40, 40));
        p.drawRect(box.adjusted(1, 1, -1, -1));
    });
}

QPixmap HelpPicture() {
    return Picture([](QPainter& p, const QRectF& box) {
        QFont font = p.font();
        font.setBold(true);
        // The font is 2 pixels taller than the box, and the text rectangle is widened by 4 on each
        // side and 2 above and below.
        font.setPixelSize(static_cast<int>(box.height() + 2));
        p.setFont(font);
        p.setPen(QColor(20, 60, 150));
        p.drawText(box.adjusted(-4, -2, 4, 2), Qt::AlignCenter, QStringLiteral("?"));
    });
}

QPixmap ClosePicture() {
    return Picture([](QPainter& p, const QRectF& box) {
        p.setPen(QPen(QColor(60, 60, 70), 2.5, Qt::SolidLine, Qt::RoundCap));
        // The cross is inset 2 pixels inside the box and drawn with round caps.
        const QRectF cross = box.adjusted(2, 2, -2, -2);
        p.drawLine(cross.topLeft(), cross.bottomRight());
        p.drawLine(cross.bottomLeft(), cross.topRight());
    });
}

}  // namespace elq::ui
