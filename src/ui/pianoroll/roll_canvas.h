// The piano roll's drawing surface: the beat markers above the grid and the grid itself with its
// pitch lines, dotted beat lines, notes and guide line, all painted from the logic's layout. Mouse
// events on the grid go to the logic in twips.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QWidget>

namespace elq::pianoroll {

class PianoRollLogic;
struct TwipsRect;

class RollCanvas : public QWidget {
    Q_OBJECT

  public:
    // Window twips of the canvas and of the grid inside it.
    static constexpr int kLeft = 0;
    static constexpr int kTop = 480;
    static constexpr int kGridLeft = 480;
    static constexpr int kGridTop = 720;

    // The velocity lane under the grid, in twips.
    static constexpr int kLaneGap = 60;
    static constexpr int kLaneHeight = 840;

    RollCanvas(PianoRollLogic& logic, QWidget* parent);

    // Sizes the canvas for a grid of width x height twips (and the lane under it).
    void SetGridSize(int width, int height);
    // Repaints what the logic marked as changed since the last call.
    void RepaintChanged();
    // Frozen, the canvas shows the picture it had and reads nothing from the chain, which may
    // be changing on another thread; thawed, it draws from the chain again.
    void Freeze(bool frozen);
    // The canvas pixel of a grid position in twips, and back.
    static QPoint PixelOf(double gridX, double gridY);
    static QPointF GridTwipsOf(QPointF pixel);
    // The canvas pixels a rectangle of the grid covers.
    static QRect PixelRect(const TwipsRect& r);

  signals:
    // After every mouse event: the mouse fields may show something new.
    void fieldsChanged();
    // A turn of the wheel over the grid: steps up (positive) or down, at grid x in twips.
    void wheelTurned(int steps, Qt::KeyboardModifiers modifiers, double gridX);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    enum class Press { None, Grid, Keys, Lane };

    void PaintGrid(QPainter& painter, const QRect& dirty);
    void PaintNotes(QPainter& painter, const QRectF& dirtyTwips);
    void PaintMarkers(QPainter& painter);
    void PaintKeyboard(QPainter& painter);
    void PaintLane(QPainter& painter);
    void PaintOverlays(QPainter& painter);
    bool OnGrid(QPointF pixel) const;
    bool OnKeys(QPointF pixel) const;
    bool OnLane(QPointF pixel) const;
    double LaneY(QPointF pixel) const;
    void AfterMouse();

    PianoRollLogic& logic_;
    int wheel_remainder_ = 0;
    Press press_ = Press::None;
    QPixmap frozen_;
};

}  // namespace elq::pianoroll
