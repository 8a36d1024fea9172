#include "ui/pianoroll/roll_canvas.h"

#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "ui/main/twips.h"
#include "ui/pianoroll/piano_roll_logic.h"

namespace elq::pianoroll {

namespace {

constexpr int kCanvasWidth = 9480;  // up to the pitch scroll bar
constexpr int kCanvasHeight = 7140 - RollCanvas::kTop;
constexpr double kPixelsPerTwip = 1.0 / kTwipsPerPixel;
constexpr int kBeatLineBottom = 6400;
constexpr int kPitchLineRight = 9000;
constexpr int kWheelStep = 120;

QColor Rgb(uint32_t rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

// The grid's origin inside the canvas, in twips.
constexpr double kOriginX = RollCanvas::kGridLeft - RollCanvas::kLeft;
constexpr double kOriginY = RollCanvas::kGridTop - RollCanvas::kTop;

QPen Cosmetic(QColor colour, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(colour, 0, style);
    pen.setCosmetic(true);
    return pen;
}

}  // namespace

RollCanvas::RollCanvas(PianoRollLogic& logic, QWidget* parent) : QWidget(parent), logic_(logic) {
    setObjectName("Grid");
    setMouseTracking(true);
    setGeometry(ui::TwipRect(kLeft, kTop, kCanvasWidth, kCanvasHeight));
}

QPoint RollCanvas::PixelOf(double gridX, double gridY) {
    return QPoint(static_cast<int>(std::lround((gridX + kOriginX) * kPixelsPerTwip)),
                  static_cast<int>(std::lround((gridY + kOriginY) * kPixelsPerTwip)));
}

QPointF RollCanvas::GridTwipsOf(QPointF pixel) {
    return QPointF(pixel.x() * kTwipsPerPixel - kOriginX, pixel.y() * kTwipsPerPixel - kOriginY);
}

QRect RollCanvas::PixelRect(const TwipsRect& r) {
    const QPoint topLeft = PixelOf(r.left, r.top);
    const QPoint bottomRight = PixelOf(r.left + r.width, r.top + r.height);
    return QRect(topLeft, bottomRight).adjusted(-2, -2, 2, 2);
}

void RollCanvas::RepaintChanged() {
    DirtyRegion& dirty = logic_.Dirty();
    if (dirty.all) {
        update();
    } else {
        for (const TwipsRect& r : dirty.rects)
            update(PixelRect(r));
    }
    dirty = DirtyRegion{};
}

// --- Painting ---

void RollCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect dirty = event->rect();
    PaintMarkers(painter);
    painter.save();
    painter.scale(kPixelsPerTwip, kPixelsPerTwip);
    painter.translate(kOriginX, kOriginY);
    painter.setClipRect(QRectF(0, 0, kGridWidth, kGridHeight));
    PaintGrid(painter, dirty);
    painter.restore();
}

void RollCanvas::PaintMarkers(QPainter& painter) {
    const QRect strip(0, 0, width(), static_cast<int>(kOriginY * kPixelsPerTwip));
    painter.fillRect(strip, Rgb(kWindowColour));
    painter.setPen(Qt::black);
    for (const BeatMarker& m : logic_.Layout().Markers()) {
        if (!m.visible) continue;
        const int x = static_cast<int>(std::lround((kOriginX + m.left) * kPixelsPerTwip));
        const int w = static_cast<int>(std::lround(m.width * kPixelsPerTwip)) + 2;
        painter.drawText(QRect(x, 0, w, strip.height()), Qt::AlignHCenter | Qt::AlignTop,
                         QString::fromStdString(m.caption));
    }
}

void RollCanvas::PaintGrid(QPainter& painter, const QRect& dirty) {
    const QRectF dirtyTwips(GridTwipsOf(dirty.topLeft()),
                            GridTwipsOf(dirty.bottomRight() + QPoint(1, 1)));
    painter.fillRect(dirtyTwips, Qt::white);
    painter.setPen(Cosmetic(Rgb(kLineColour)));
    for (int i = 1; i <= kPitchLines; ++i) {
        const int y = i * kRowHeight - 10;
        painter.drawLine(0, y, kPitchLineRight, y);
    }
    painter.setPen(Cosmetic(Rgb(kLineColour), Qt::DotLine));
    for (int x : logic_.Layout().BeatLines()) {
        if (x >= dirtyTwips.left() - kTwipsPerPixel && x <= dirtyTwips.right() + kTwipsPerPixel)
            painter.drawLine(x, 0, x, kBeatLineBottom);
    }
    PaintNotes(painter, dirtyTwips);
    const GuideLine& guide = logic_.Editor().Guide();
    if (guide.visible) {
        painter.setPen(Cosmetic(Rgb(kSelectedNoteColour)));
        painter.drawLine(guide.x, 0, guide.x, kBeatLineBottom);
    }
}

// Selected notes come first in the layout and lie on top, so the layout is painted backwards.
void RollCanvas::PaintNotes(QPainter& painter, const QRectF& dirtyTwips) {
    const NoteLayout& layout = logic_.Layout();
    painter.setPen(Cosmetic(Qt::black));
    const std::vector<NoteLabel>& labels = layout.Labels();
    for (auto it = labels.rbegin(); it != labels.rend(); ++it) {
        const QRectF r(it->left, it->top, it->width, kLabelHeight);
        if (!r.intersects(dirtyTwips)) continue;
        painter.setBrush(Rgb(it->colour));
        painter.drawRect(r.adjusted(0, 0, -kTwipsPerPixel, -kTwipsPerPixel));
    }
}

// --- The mouse ---

bool RollCanvas::OnGrid(QPointF pixel) const {
    const QPointF t = GridTwipsOf(pixel);
    return t.x() >= 0 && t.y() >= 0 && t.x() < kGridWidth && t.y() < kGridHeight;
}

void RollCanvas::AfterMouse() {
    switch (logic_.Editor().Shape()) {
        case PointerShape::Normal:
            setCursor(Qt::ArrowCursor);
            break;
        case PointerShape::LeftRight:
            setCursor(Qt::SizeHorCursor);
            break;
        case PointerShape::UpDown:
            setCursor(Qt::SizeVerCursor);
            break;
    }
    RepaintChanged();
    emit fieldsChanged();
    if (const std::string failure = logic_.Editor().TakeFailure(); !failure.empty())
        QMessageBox::warning(this, QStringLiteral("Elqworks"), QString::fromStdString(failure));
}

void RollCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->buttons() != event->button() || !OnGrid(event->position())) return;
    const QPointF t = GridTwipsOf(event->position());
    logic_.Editor().Press(t.x(), t.y(), event->button() == Qt::LeftButton);
    AfterMouse();
}

void RollCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::NoButton && !OnGrid(event->position())) return;
    const QPointF t = GridTwipsOf(event->position());
    logic_.Editor().Move(t.x(), t.y(), (event->buttons() & Qt::LeftButton) != 0);
    AfterMouse();
}

void RollCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::NoButton) return;
    logic_.Editor().Release();
    AfterMouse();
}

void RollCanvas::wheelEvent(QWheelEvent* event) {
    // Shift turns a vertical wheel into a horizontal one on some systems.
    const QPoint delta = event->angleDelta();
    wheel_remainder_ += delta.y() != 0 ? delta.y() : delta.x();
    const int steps = wheel_remainder_ / kWheelStep;
    wheel_remainder_ -= steps * kWheelStep;
    if (steps != 0) emit wheelTurned(steps, event->modifiers(), GridTwipsOf(event->position()).x());
    event->accept();
}

}  // namespace elq::pianoroll
