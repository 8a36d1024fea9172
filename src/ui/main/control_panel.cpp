/*
 * Builds and drives the on-screen control labels. An OnScreenControls model holds every setting
 * and value; the labels only show it, through refresh. The panel filters events of each value
 * label: mouse events go to the model's Press, Drag, Release and DoubleClick, wheel turns and
 * Up/Down keys to Step, and each change is shown and emitted through report as controlAction. A
 * right press while no program runs opens ControlsDialog instead.
 */
#include "ui/main/control_panel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>

#include "ui/main/controls_dialog.h"
#include "ui/main/qt_text.h"
#include "ui/main/twips.h"

namespace elq::ui {

namespace {

// Places and sizes in twips; TwipRect turns them into pixels.
constexpr int kLeft = 2385;
constexpr int kCaptionTop = 2700;
constexpr int kValueTop = 2940;
constexpr int kWidth = 735;
constexpr int kHeight = 255;
constexpr int kGap = 100;

bool IsMouseEvent(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
           type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, int left, int top) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(TwipRect(left, top, kWidth, kHeight));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

ControlPanel::ControlPanel(QWidget* parent) : QObject(parent) {
    CreateLabels(parent);
    SetSettings(controls_.Settings());
}

void ControlPanel::CreateLabels(QWidget* parent) {
    for (int n = 1; n <= lang::kControlCount; ++n) {
        // Each control sits kWidth + kGap to the right of the one before: control 1 at 2385 twips,
        // control 2 at 2385 + 835 = 3220.
        const int left = kLeft + (n - 1) * (kWidth + kGap);
        QLabel* caption = MakeLabel(parent, QString("ControlLabel%1").arg(n), left, kCaptionTop);
        QLabel* value = MakeLabel(parent, QString("ControlValue%1").arg(n), left, kValueTop);
        value->setFrameStyle(QFrame::Box | QFrame::Plain);
        // A field as the theme draws text fields: light or dark, never a fixed white.
        value->setAutoFillBackground(true);
        value->setBackgroundRole(QPalette::Base);
        value->setForegroundRole(QPalette::Text);
        // WheelFocus lets the field take the focus by click, tab and wheel, so Up and Down reach
        // it.
        value->setFocusPolicy(Qt::WheelFocus);
        // Only value fields are filtered; the captions get no filter.
        value->installEventFilter(this);
        // Control n lives in slot n - 1 of both arrays.
        captions_[static_cast<size_t>(n - 1)] = caption;
        values_[static_cast<size_t>(n - 1)] = value;
    }
}

void ControlPanel::SetSettings(const ControlSettings& settings) {
    controls_.SetSettings(settings);
    for (int n = 1; n <= lang::kControlCount; ++n)
        refresh(n);
}

QLabel* ControlPanel::CaptionLabel(int control) const {
    // control must be 1..lang::kControlCount.
    return captions_[static_cast<size_t>(control - 1)];
}

QLabel* ControlPanel::ValueLabel(int control) const {
    return values_[static_cast<size_t>(control - 1)];
}

void ControlPanel::ShowValue(int control, int value) {
    // A program may name any control; numbers out of range are ignored.
    if (control < 1 || control > lang::kControlCount) return;
    controls_.SetValue(control, value);
    refresh(control);
}

void ControlPanel::SetRunning(bool running) {
    running_ = running;
}

bool ControlPanel::eventFilter(QObject* watched, QEvent* event) {
    const int control = ControlOf(watched);
    // ControlOf gives 0 for any object that is not a value field.
    if (control == 0) return QObject::eventFilter(watched, event);
    if (IsMouseEvent(event->type())) {
        MouseEvent(control, static_cast<const QMouseEvent&>(*event));
        // Mouse events are consumed so the label does not handle them as well.
        return true;
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // The focused field's frame is 2 pixels thick, else 1; returning false lets the label
        // still see the focus change.
        ValueLabel(control)->setLineWidth(event->type() == QEvent::FocusIn ? 2 : 1);
        return false;
    }
    return StepEvent(control, *event);
}

// The wheel and the Up and Down keys step the value as a drag of whole steps does.
bool ControlPanel::StepEvent(int control, QEvent& event) {
    int steps = 0;
    if (event.type() == QEvent::Wheel) {
        constexpr int kNotch = 120;
        // Turns add up across events: three turns of 40 give 120, one step, rest 0; a turn of -200
        // gives -1 step and rest -80, as division truncates towards zero.
        wheel_rest_ += static_cast<QWheelEvent&>(event).angleDelta().y();
        steps = wheel_rest_ / kNotch;
        wheel_rest_ %= kNotch;
    } else if (event.type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent&>(event).key();
        if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
        steps = key == Qt::Key_Up ? 1 : -1;
    } else {
        return false;
    }
    if (steps != 0) {
        const int32_t before = controls_.Value(control);
        controls_.Step(control, steps);
        // A step that leaves the value as it was emits nothing.
        if (controls_.Value(control) != before) report(control, kControlDrag);
    }
    // Wheel turns and Up/Down are consumed even when no whole step was made.
    return true;
}

int ControlPanel::ControlOf(QObject* watched) const {
    for (size_t i = 0; i < values_.size(); ++i) {
        if (values_[i] == watched) return static_cast<int>(i) + 1;
    }
    return 0;
}

void ControlPanel::MouseEvent(int control, const QMouseEvent& event) {
    // The model gets the mouse height in twips, not pixels.
    const double y = event.position().y() * kTwipsPerPixel;
    switch (event.type()) {
        case QEvent::MouseButtonPress:
            // While a program runs, a right press falls through as an ordinary press.
            if (event.button() == Qt::RightButton && !running_) {
                OpenSettings(control);
                return;
            }
            controls_.Press(control, y);
            report(control, kControlPress);
            return;
        case QEvent::MouseMove:
            // A move is reported only when Drag returns true.
            if (controls_.Drag(control, y)) report(control, kControlDrag);
            return;
        case QEvent::MouseButtonRelease:
            controls_.Release(control);
            report(control, kControlRelease);
            return;
        case QEvent::MouseButtonDblClick:
            controls_.DoubleClick(control);
            // A double click is reported with the press action.
            report(control, kControlPress);
            return;
        default:
            return;
    }
}

void ControlPanel::OpenSettings(int control) {
    // values_[0]->window() is the top-level window the dialog centres over; exec blocks until it
    // closes.
    ControlsDialog dialog(control, controls_.Setting(control), values_[0]->window());
    // A cancelled dialog changes nothing.
    if (dialog.exec() != QDialog::Accepted) return;
    controls_.ApplySetting(control, dialog.Setting());
    refresh(control);
    emit settingsChanged();
}

void ControlPanel::report(int control, int action) {
    // Refreshing first means the label already shows the value the signal carries.
    refresh(control);
    emit controlAction(control, action, controls_.Value(control));
}

void ControlPanel::refresh(int control) {
    CaptionLabel(control)->setText(ToQString(controls_.Setting(control).Label));
    ValueLabel(control)->setText(QString::number(controls_.Value(control)));
}

}  // namespace elq::ui
