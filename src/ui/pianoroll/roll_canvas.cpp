/*
 * Paints the piano roll canvas and passes its mouse and wheel input to PianoRollLogic. A strip of
 * beat captions is drawn in pixels first; then the painter is scaled to twips with its origin at
 * the grid's top-left, and the keyboard, the velocity lane and the clipped grid with its notes and
 * overlays are painted from the logic's view, layout, selection and editor. RepaintChanged turns
 * the logic's dirty twips rectangles into widget updates and then clears them. A press is sorted
 * into keys, lane or grid and remembered in press_, so the moves and the release that follow go to
 * the same handler. Most handlers end in AfterMouse, which sets the cursor, repaints and shows any
 * failure.
 */
#include "ui/pianoroll/roll_canvas.h"

#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <utility>

#include "chains/chain_store.h"
#include "chains/musical_time.h"
#include "ui/main/twips.h"
#include "ui/pianoroll/piano_roll_logic.h"

namespace elq::pianoroll {

namespace {

constexpr double kPixelsPerTwip = 1.0 / kTwipsPerPixel;
constexpr int kBeatLineGap = 20;       // beat lines stop this far above the grid's bottom
constexpr int kPitchLineGap = 15;      // pitch lines stop this far left of the grid's right
constexpr int kScrollBarOverlap = 15;  // the grid's last twips lie under the pitch scroll bar
// One notch of a common wheel reports 120 in angleDelta. Finer wheels send smaller deltas, which
// wheelEvent sums until they make a whole step.
constexpr int kWheelStep = 120;
constexpr uint32_t kPickedColour = 0xE06000;       // selected notes of the selected track
constexpr uint32_t kPickedOtherColour = 0xF8C8A0;  // selected notes of other tracks
constexpr uint32_t kPlayheadColour = 0xD00000;
constexpr uint32_t kBlackKeyColour = 0x303030;
constexpr uint32_t kLaneColour = 0xF4F4F4;
constexpr uint32_t kLaneOtherColour = 0xA0A0E0;

// QColor::fromRgb ignores the alpha byte of a QRgb, so the 0xRRGGBB constants give opaque colours.
QColor Rgb(uint32_t rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

// The grid's origin inside the canvas, in twips.
constexpr double kOriginX = RollCanvas::kGridLeft - RollCanvas::kLeft;
constexpr double kOriginY = RollCanvas::kGridTop - RollCanvas::kTop;

// A zero-width cosmetic pen stays one pixel wide whatever the painter's twips scaling is; a width
// given in twips would be scaled with everything else.
QPen Cosmetic(QColor colour, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(colour, 0, style);
    pen.setCosmetic(true);
    return pen;
}

// Counts from C at 0, so remainders 1, 3, 6, 8 and 10 are the sharps; key 61 gives 1 and is black.
bool IsBlackKey(int key) {
    switch (key % 12) {
        case 1:
        case 3:
        case 6:
        case 8:
        case 10:
            return true;
        default:
            return false;
    }
}

// Labels in these colours keep their colour in PaintNotes even when they are selected.
bool IsSounding(uint32_t colour) {
    return colour == kSoundingSelectedColour || colour == kSoundingOtherColour;
}

}  // namespace

RollCanvas::RollCanvas(PianoRollLogic& logic, QWidget* parent) : QWidget(parent), logic_(logic) {
    setObjectName("Grid");
    setMouseTracking(true);
    const RollView& v = logic_.View();
    move(ui::TwipsToPixels(kLeft), ui::TwipsToPixels(kTop));
    // The logic's current grid size goes back through SetGridSize, which sizes the widget to match
    // it.
    SetGridSize(v.gridWidth, v.gridHeight);
}

void RollCanvas::SetGridSize(int width, int height) {
    logic_.SetGridSize(width, height);
    // The width runs from the canvas's left edge to the grid's right edge, minus the overlap under
    // the scroll bar. The height also holds the lane: with the defaults, 240 + 6420 + 60 + 840 =
    // 7560 twips.
    resize(ui::TwipsToPixels(static_cast<int>(kOriginX) + width - kScrollBarOverlap),
           ui::TwipsToPixels(static_cast<int>(kOriginY) + height + kLaneGap + kLaneHeight));
    update();
}

// Shifts by the grid's origin inside the canvas before rounding to whole pixels, so grid (0, 0)
// becomes the pixel of (480, 240) twips.
QPoint RollCanvas::PixelOf(double gridX, double gridY) {
    return QPoint(static_cast<int>(std::lround((gridX + kOriginX) * kPixelsPerTwip)),
                  static_cast<int>(std::lround((gridY + kOriginY) * kPixelsPerTwip)));
}

// Not rounded. Points left of or above the grid come out negative, which OnKeys relies on.
QPointF RollCanvas::GridTwipsOf(QPointF pixel) {
    return QPointF(pixel.x() * kTwipsPerPixel - kOriginX, pixel.y() * kTwipsPerPixel - kOriginY);
}

QRect RollCanvas::PixelRect(const TwipsRect& r) {
    const QPoint topLeft = PixelOf(r.left, r.top);
    const QPoint bottomRight = PixelOf(r.left + r.width, r.top + r.height);
    // The 2-pixel margin on every side covers edges that rounding, or the one-pixel outline drawn
    // on a note's border, may put just outside the rounded rectangle.
    return QRect(topLeft, bottomRight).adjusted(-2, -2, 2, 2);
}

void RollCanvas::RepaintChanged() {
    DirtyRegion& dirty = logic_.Dirty();
    // dirty is a reference to the logic's own region, so the reset at the end clears it for the
    // next round of changes.
    if (dirty.all) {
        update();
    } else {
        for (const TwipsRect& r : dirty.rects)
            update(PixelRect(r));
        // The lane shows the notes too.
        if (!dirty.rects.empty()) {
            const QPoint top = PixelOf(0, logic_.View().gridHeight);
            // The lane is not tracked by rectangle. Any change repaints the whole strip from the
            // grid's bottom to the widget's bottom.
            update(QRect(0, top.y(), width(), height() - top.y()));
        }
    }
    dirty = DirtyRegion{};
}

// --- Painting ---

void RollCanvas::Freeze(bool frozen) {
    // grab() runs paintEvent while frozen_ still holds its old value. Freezing from a thawed state
    // therefore captures a live picture. An empty pixmap turns live painting back on.
    frozen_ = frozen ? grab() : QPixmap();
    update();
}

void RollCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!frozen_.isNull()) {
        painter.drawPixmap(0, 0, frozen_);
        return;
    }
    // The update region in pixels; PaintGrid converts it to grid twips to limit what it redraws.
    const QRect dirty = event->rect();
    const RollView& v = logic_.View();
    PaintMarkers(painter);
    painter.save();
    // The translation comes after the scale, so its offsets are in twips. From here on (0, 0) is
    // the grid's top-left.
    painter.scale(kPixelsPerTwip, kPixelsPerTwip);
    painter.translate(kOriginX, kOriginY);
    PaintKeyboard(painter);
    PaintLane(painter);
    // Set only after the keyboard and the lane, which lie outside the grid. Notes and overlays
    // stay inside the grid.
    painter.setClipRect(QRectF(0, 0, v.gridWidth, v.gridHeight));
    PaintGrid(painter, dirty);
    PaintOverlays(painter);
    painter.restore();
}

void RollCanvas::PaintMarkers(QPainter& painter) {
    // Drawn before any scaling. The strip is the kOriginY twips above the grid, converted to
    // pixels.
    const QRect strip(0, 0, width(), static_cast<int>(kOriginY * kPixelsPerTwip));
    painter.fillRect(strip, Rgb(kWindowColour));
    painter.setPen(Qt::black);
    for (const BeatMarker& m : logic_.Layout().Markers()) {
        if (!m.visible) continue;
        const int x = static_cast<int>(std::lround((kOriginX + m.left) * kPixelsPerTwip));
        // Two extra pixels keep a caption from being clipped when rounding shortens its box.
        const int w = static_cast<int>(std::lround(m.width * kPixelsPerTwip)) + 2;
        painter.drawText(QRect(x, 0, w, strip.height()), Qt::AlignHCenter | Qt::AlignTop,
                         QString::fromStdString(m.caption));
    }
}

// The keys of the rows to the left of the grid, the C of each octave named.
void RollCanvas::PaintKeyboard(QPainter& painter) {
    const RollView& v = logic_.View();
    painter.save();
    painter.setClipRect(QRectF(-kOriginX, 0, kOriginX, v.gridHeight));
    painter.fillRect(QRectF(-kOriginX, 0, kOriginX, v.gridHeight), Rgb(kWindowColour));
    QFont font = painter.font();
    font.setPointSizeF(6.5);
    font.setBold(false);
    painter.setFont(font);
    // Keys are inset by one pixel on each side of the column left of the grid.
    const double keyLeft = -kOriginX + kTwipsPerPixel;
    const double keyWidth = kOriginX - 2 * kTwipsPerPixel;
    const int rows = PitchLines(v);
    // White keys first, then the shorter black ones over them, then the names on top.
    for (int pass = 0; pass < 3; ++pass) {
        // Rows run up to and including the top pitch line's row, and stop after key 127.
        for (int row = 0; row <= rows && v.LowestPitch + row <= kHighestKey; ++row) {
            const int key = v.LowestPitch + row;
            const double bottom = PitchLineY(v, row);
            const QRectF r(keyLeft, bottom - v.rowHeight, keyWidth, v.rowHeight);
            // Pass 0 draws white keys and pass 1 black keys; the comparison selects the key colour
            // that belongs to the pass. Black keys lose 40% of their width from the right.
            if (pass < 2 && IsBlackKey(key) == (pass == 1)) {
                painter.setPen(Cosmetic(Rgb(kLineColour)));
                painter.setBrush(pass == 1 ? Rgb(kBlackKeyColour) : QColor(Qt::white));
                painter.drawRect(pass == 1 ? r.adjusted(0, 0, -keyWidth * 0.4, 0) : r);
            } else if (pass == 2 && key % 12 == 0) {
                painter.save();
                // The transform is dropped so the 12-pixel text box and the font are laid out in
                // real pixels. The key's corners are converted by PixelOf.
                painter.resetTransform();
                painter.setPen(Qt::black);
                const QPoint tl = PixelOf(r.left(), r.top());
                const QPoint br = PixelOf(r.right(), r.bottom());
                painter.drawText(QRect(tl.x(), br.y() - 12, br.x() - tl.x() - 1, 12),
                                 Qt::AlignRight | Qt::AlignBottom,
                                 QString::fromStdString(NoteName(key, v.middleC)));
                painter.restore();
            }
        }
    }
    painter.restore();
}

// A bar for every note in view, at its start, as high as its velocity.
void RollCanvas::PaintLane(QPainter& painter) {
    const RollView& v = logic_.View();
    // The lane starts kLaneGap twips under the grid; its middle line marks half of the bar height.
    const double top = v.gridHeight + kLaneGap;
    painter.save();
    painter.setClipRect(QRectF(0, top, v.gridWidth, kLaneHeight));
    painter.fillRect(QRectF(0, top, v.gridWidth, kLaneHeight), Rgb(kLaneColour));
    painter.setPen(Cosmetic(Rgb(kLineColour)));
    painter.drawLine(QPointF(0, top + kLaneHeight / 2.0),
                     QPointF(v.gridWidth, top + kLaneHeight / 2.0));
    const ChainStore& store = logic_.Store();
    const NoteSelection& selection = logic_.Selection();
    painter.setPen(Qt::NoPen);
    static constexpr uint32_t kBars[] = {kLaneOtherColour, kSelectedNoteColour, kPickedColour};
    std::array<QList<QRectF>, std::size(kBars)> bars;
    for (const NoteLabel& l : logic_.Layout().Labels()) {
        // A label is skipped when its bar lies wholly left or right of the grid.
        if (l.left + kLaneBarWidth < 0 || l.left > v.gridWidth) continue;
        const int h = BarHeight(kLaneHeight, store.Event(l.tag).Data2);
        // The bool becomes index 0 for other tracks or 1 for the selected track, including its
        // sounding notes. A selected note then takes index 2, and kBars order paints selected bars
        // last, on top.
        size_t kind = l.colour == kSelectedNoteColour || l.colour == kSoundingSelectedColour;
        if (selection.Contains(l.tag)) kind = 2;
        bars[kind].push_back(
            QRectF(l.left, top + kLaneHeight - h, kLaneBarWidth - kTwipsPerPixel, h));
    }
    for (size_t i = 0; i < bars.size(); ++i) {
        painter.setBrush(Rgb(kBars[i]));
        painter.drawRects(bars[i]);
    }
    painter.restore();
}

void RollCanvas::PaintGrid(QPainter& painter, const QRect& dirty) {
    const RollView& v = logic_.View();
    const QRectF dirtyTwips(GridTwipsOf(dirty.topLeft()),
                            GridTwipsOf(dirty.bottomRight() + QPoint(1, 1)));
    painter.fillRect(dirtyTwips, Qt::white);
    const double right = v.gridWidth - kPitchLineGap;
    for (int row = 0; row <= PitchLines(v); ++row) {
        const int y = PitchLineY(v, row);
        // Rows more than a row height outside the region are skipped. A row's band and line may
        // still reach into it.
        if (y < dirtyTwips.top() - v.rowHeight || y > dirtyTwips.bottom() + v.rowHeight) continue;
        const int key = v.LowestPitch + row;
        // Black-key rows get a tinted band that starts 10 twips below the row's top and runs down
        // to its line. The band is drawn only when it starts inside the grid.
        if (IsBlackKey(key) && y - v.rowHeight + 10 < v.gridHeight) {
            painter.fillRect(QRectF(0, y - v.rowHeight + 10, right, v.rowHeight - 10),
                             QColor(0xF2, 0xF4, 0xF8));
        }
        // The line under each C is darker than the others.
        painter.setPen(Cosmetic(Rgb(key % 12 == 0 ? 0x909090 : kLineColour)));
        painter.drawLine(QPointF(0, y), QPointF(right, y));
    }
    painter.setPen(Cosmetic(Rgb(kLineColour), Qt::DotLine));
    const int bottom = v.gridHeight - kBeatLineGap;
    for (int x : logic_.Layout().BeatLines()) {
        // Beat lines within a pixel of the region are kept, since a line on the region's edge
        // would otherwise be missed.
        if (x >= dirtyTwips.left() - kTwipsPerPixel && x <= dirtyTwips.right() + kTwipsPerPixel)
            painter.drawLine(x, 0, x, bottom);
    }
    PaintNotes(painter, dirtyTwips);
    const GuideLine& guide = logic_.Editor().Guide();
    if (guide.visible) {
        painter.setPen(Cosmetic(Rgb(kSelectedNoteColour)));
        painter.drawLine(guide.x, 0, guide.x, bottom);
    }
}

// The notes of other tracks and channels first, the selected track's on top; each colour in one
// call, which keeps a grid of thousands of notes within a frame.
void RollCanvas::PaintNotes(QPainter& painter, const QRectF& dirtyTwips) {
    const NoteLayout& layout = logic_.Layout();
    const NoteSelection& selection = logic_.Selection();
    const int height = LabelHeight(logic_.View());
    static constexpr uint32_t kOrder[] = {kOtherNoteColour,     kPickedOtherColour,
                                          kSoundingOtherColour, kSelectedNoteColour,
                                          kPickedColour,        kSoundingSelectedColour};
    std::array<QList<QRectF>, std::size(kOrder)> buckets;
    for (const NoteLabel& l : layout.Labels()) {
        const QRectF r(l.left, l.top, l.width, height);
        if (!r.intersects(dirtyTwips)) continue;
        uint32_t colour = l.colour;
        if (!IsSounding(colour) && selection.Contains(l.tag))
            colour = colour == kSelectedNoteColour ? kPickedColour : kPickedOtherColour;
        const auto* at = std::find(std::begin(kOrder), std::end(kOrder), colour);
        // A colour not in kOrder gives index 6, which the modulo puts into the first bucket.
        buckets[static_cast<size_t>(at - std::begin(kOrder)) % buckets.size()].push_back(
            r.adjusted(0, 0, -kTwipsPerPixel, -kTwipsPerPixel));
    }
    painter.setPen(Cosmetic(Qt::black));
    for (size_t i = 0; i < buckets.size(); ++i) {
        if (buckets[i].isEmpty()) continue;
        painter.setBrush(Rgb(kOrder[i]));
        painter.drawRects(buckets[i]);
    }
}

void RollCanvas::PaintOverlays(QPainter& painter) {
    const RollView& v = logic_.View();
    // A negative playhead draws no line.
    if (logic_.Playhead() >= 0) {
        const double x = XOfTick(v, logic_.Playhead());
        painter.setPen(Cosmetic(Rgb(kPlayheadColour)));
        painter.drawLine(QPointF(x, 0), QPointF(x, v.gridHeight));
    }
    const RubberBand& band = logic_.Editor().Band();
    if (band.visible) {
        painter.setPen(Cosmetic(Rgb(kPickedColour), Qt::DashLine));
        painter.setBrush(QColor(0xE0, 0x60, 0x00, 0x30));
        // Normalised so a band dragged in any direction, with x1 < x0 or y1 < y0, still gives a
        // positive rectangle.
        painter.drawRect(QRectF(QPointF(band.x0, band.y0), QPointF(band.x1, band.y1)).normalized());
    }
}

// --- The mouse ---

bool RollCanvas::OnGrid(QPointF pixel) const {
    const QPointF t = GridTwipsOf(pixel);
    const RollView& v = logic_.View();
    // Half-open: the grid's right and bottom edges lie outside it.
    return t.x() >= 0 && t.y() >= 0 && t.x() < v.gridWidth && t.y() < v.gridHeight;
}

bool RollCanvas::OnKeys(QPointF pixel) const {
    const QPointF t = GridTwipsOf(pixel);
    // Anything left of the grid's origin and within its height counts as the keys.
    return t.x() < 0 && t.y() >= 0 && t.y() < logic_.View().gridHeight;
}

bool RollCanvas::OnLane(QPointF pixel) const {
    const double y = LaneY(pixel);
    const double x = GridTwipsOf(pixel).x();
    return x >= 0 && x < logic_.View().gridWidth && y >= 0 && y < kLaneHeight;
}

double RollCanvas::LaneY(QPointF pixel) const {
    // y relative to the lane's top, so 0 .. kLaneHeight is inside the lane.
    return GridTwipsOf(pixel).y() - logic_.View().gridHeight - kLaneGap;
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
    // A non-empty failure text from the editor is shown in a warning box.
    if (const std::string failure = logic_.Editor().TakeFailure(); !failure.empty())
        QMessageBox::warning(this, QStringLiteral("Elqworks"), QString::fromStdString(failure));
}

void RollCanvas::mousePressEvent(QMouseEvent* event) {
    // buttons() already holds the new button. The press goes on only when it is the sole one held,
    // so a second button during a drag is ignored.
    if (event->buttons() != event->button()) return;
    const QPointF t = GridTwipsOf(event->position());
    if (OnKeys(event->position())) {
        press_ = Press::Keys;
        logic_.KeyDown(KeyAtY(logic_.View(), t.y()));
        return;
    }
    if (OnLane(event->position())) {
        // Lane drags and releases are routed only when LanePress accepts the press.
        if (logic_.LanePress(t.x(), LaneY(event->position()), kLaneHeight)) press_ = Press::Lane;
        AfterMouse();
        return;
    }
    if (!OnGrid(event->position())) return;
    press_ = Press::Grid;
    // Shift or Control adds to the selection instead of replacing it.
    const bool add = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
    logic_.Editor().Press(t.x(), t.y(), event->button() == Qt::LeftButton, add);
    AfterMouse();
}

void RollCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (press_ == Press::Keys) return;
    if (press_ == Press::Lane) {
        logic_.LaneDrag(LaneY(event->position()), kLaneHeight);
        AfterMouse();
        return;
    }
    // Without a button, leaving the grid only tells the editor. While a button is held, moves go
    // to the editor even off the grid, so drags carry on outside it.
    if (event->buttons() == Qt::NoButton && !OnGrid(event->position())) {
        logic_.Editor().SetMouseOnGrid(false);
        return;
    }
    const QPointF t = GridTwipsOf(event->position());
    logic_.Editor().Move(t.x(), t.y(), (event->buttons() & Qt::LeftButton) != 0);
    AfterMouse();
}

void RollCanvas::mouseReleaseEvent(QMouseEvent* event) {
    // Only the release of the last held button ends the press. std::exchange resets press_ for the
    // next press.
    if (event->buttons() != Qt::NoButton) return;
    const Press press = std::exchange(press_, Press::None);
    if (press == Press::Keys) {
        logic_.KeyUp();
        return;
    }
    if (press == Press::Lane) {
        logic_.LaneRelease();
        AfterMouse();
        return;
    }
    logic_.Editor().Release();
    AfterMouse();
}

void RollCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !OnGrid(event->position())) return;
    const QPointF t = GridTwipsOf(event->position());
    // Set so the release after the double click reaches the editor's Release.
    press_ = Press::Grid;
    logic_.Editor().DoubleClick(t.x(), t.y());
    AfterMouse();
}

void RollCanvas::leaveEvent(QEvent* event) {
    logic_.Editor().SetMouseOnGrid(false);
    QWidget::leaveEvent(event);
}

void RollCanvas::wheelEvent(QWheelEvent* event) {
    // Shift turns a vertical wheel into a horizontal one on some systems.
    const QPoint delta = event->angleDelta();
    // Positive y is upward. Remainders keep their sign, so turns in one direction are not
    // cancelled by the other's leftovers.
    wheel_remainder_ += delta.y() != 0 ? delta.y() : delta.x();
    // Division truncates toward zero. Deltas of 60 and 60 give one step on the second event with
    // remainder 0; -200 gives -1 step and leaves -80.
    const int steps = wheel_remainder_ / kWheelStep;
    wheel_remainder_ -= steps * kWheelStep;
    if (steps != 0) emit wheelTurned(steps, event->modifiers(), GridTwipsOf(event->position()).x());
    event->accept();
}

}  // namespace elq::pianoroll
