// The five on-screen controls on the main window: a caption label (ControlLabel1..5) above a
// value field (ControlValue1..5) each. Dragging a value up or down changes it, a press toggles
// a switch, and a right press opens the control's settings (frmControls) while no program runs.
// Every press, drag step, release and double click is reported through controlAction, which
// the window passes to the Mouse section while a program runs in standby. A value field also
// takes the mouse wheel, and the Up and Down keys when it has the focus: each notch or key is
// one drag step, reported as a drag.
#pragma once

#include <QObject>
#include <array>

#include "ui/main/onscreen_controls.h"

class QLabel;
class QMouseEvent;
class QWidget;

namespace elq::ui {

class ControlPanel : public QObject {
    Q_OBJECT
  public:
    // Creates the ten labels on parent at their places.
    explicit ControlPanel(QWidget* parent);

    // The document's settings. Setting them (new or opened program) shows every control's
    // label and initial value.
    void SetSettings(const ControlSettings& settings);
    const ControlSettings& Settings() const { return controls_.Settings(); }

    // The value control n (1..5) shows; Run copies these into the program.
    int32_t Value(int control) const { return controls_.Value(control); }

    QLabel* CaptionLabel(int control) const;
    QLabel* ValueLabel(int control) const;

  signals:
    // action: 1 press (or double click), 2 drag step, 3 release; value: shown afterwards.
    void controlAction(int control, int action, int value);
    // The settings dialog changed a control's settings (the document has changed).
    void settingsChanged();

  public slots:
    // A program assigned ControlValue@control.
    void ShowValue(int control, int value);
    // While a program runs, a right press acts as any other press.
    void SetRunning(bool running);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateLabels(QWidget* parent);
    int ControlOf(QObject* watched) const;
    void MouseEvent(int control, const QMouseEvent& event);
    bool StepEvent(int control, QEvent& event);
    void OpenSettings(int control);
    void report(int control, int action);
    void refresh(int control);

    OnScreenControls controls_;
    std::array<QLabel*, lang::kControlCount> captions_{};
    std::array<QLabel*, lang::kControlCount> values_{};
    bool running_ = false;
    int wheel_rest_ = 0;  // eighths of a degree turned short of a whole notch
};

}  // namespace elq::ui
