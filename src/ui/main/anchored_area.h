// A pane whose children sit where the layout table puts them when the pane has its starting
// size. When the pane grows, the children marked to grow take the extra width and height and
// those marked to ride the bottom edge move down with it; the others stay put.
#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

namespace elq::ui {

class AnchoredArea : public QWidget {
    Q_OBJECT
  public:
    // startSize: the size at which every child stands at its placed geometry.
    AnchoredArea(QSize startSize, QWidget* parent = nullptr);

    // child (placed already) takes what the pane gains in width and height.
    void Grow(QWidget* child);
    // child (placed already) keeps its distance to the pane's bottom edge.
    void KeepToBottom(QWidget* child);

    QSize sizeHint() const override { return start_size_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    enum class Anchor { kGrow, kBottom };
    struct Placed {
        QWidget* child;
        QRect start;
        Anchor anchor;
    };

    QSize start_size_;
    std::vector<Placed> placed_;
};

}  // namespace elq::ui
