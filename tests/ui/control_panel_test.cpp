/*
 * Exercises the row of five control value fields and their settings dialog. A left press, each
 * drag step and the release each emit controlAction with the control number, an action code (1
 * press, 2 drag or step, 3 release) and the value then shown. A right press opens a modal
 * ControlsDialog whose OK applies new settings, except while running, when it acts as a left
 * press. The fixture records every emission in actions. A dialog's answer must be scheduled before
 * the press that opens it, since the press blocks in the dialog's modal loop.
 */
#include "ui/main/control_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>

#include "ui/main/controls_dialog.h"

namespace elq::ui {
namespace {

// One controlAction emission; the defaulted == lets whole vectors be compared.
struct Action {
    int control;
    int action;
    int value;
    bool operator==(const Action&) const = default;
};

class ControlPanelTest : public ::testing::Test {
  protected:
    ControlPanelTest() {
        window.resize(800, 600);
        QObject::connect(&panel, &ControlPanel::controlAction, [this](int c, int a, int v) {
            actions.push_back({c, a, v});
        });
    }

    // Sends a mouse event at pixel row y to control n's value field.
    void Mouse(int n, QEvent::Type type, int y, Qt::MouseButton button = Qt::LeftButton) {
        QLabel* label = panel.ValueLabel(n);
        const QPointF at(10, y);
        // Qt expects no held buttons on a release and no changing button on a move. The event goes
        // straight to the label, so no window needs showing.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent event(type, at, label->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        QApplication::sendEvent(label, &event);
    }

    // Runs answer on the settings dialog once it is open.
    void WhenDialogOpens(std::function<void(ControlsDialog&)> answer) {
        // The zero timer fires only inside the dialog's modal loop started by the press. Any modal
        // still open afterwards is closed so the press can return even when answer leaves it open.
        QTimer::singleShot(0, [this, answer] {
            auto* dialog = qobject_cast<ControlsDialog*>(QApplication::activeModalWidget());
            if (dialog) {
                ++dialogsOpened;
                answer(*dialog);
            }
            if (auto* modal = QApplication::activeModalWidget()) modal->close();
        });
    }

    QString Text(int n) const { return panel.ValueLabel(n)->text(); }

    QWidget window;
    ControlPanel panel{&window};
    std::vector<Action> actions;
    int dialogsOpened = 0;
};

TEST_F(ControlPanelTest, LabelsSitInARowUnderTheirNames) {
    for (int n = 1; n <= 5; ++n) {
        auto* caption = window.findChild<QLabel*>(QString("ControlLabel%1").arg(n));
        auto* value = window.findChild<QLabel*>(QString("ControlValue%1").arg(n));
        ASSERT_NE(caption, nullptr);
        ASSERT_NE(value, nullptr);
        // Positions are given in twips and converted at 15 per pixel, rounded: control 1 is at
        // (2385+7)/15 = 159, control 2 at (3220+7)/15 = 215.
        const int left = (2385 + (n - 1) * 835 + 7) / 15;
        EXPECT_EQ(caption->geometry(), QRect(left, 180, 49, 17)) << n;
        EXPECT_EQ(value->geometry(), QRect(left, 196, 49, 17)) << n;
        EXPECT_EQ(caption->text(), QString("Ctrl-%1").arg(n));
        EXPECT_EQ(value->text(), "64");
    }
}

TEST_F(ControlPanelTest, PressDragAndReleaseReportEveryStep) {
    Mouse(2, QEvent::MouseButtonPress, 10);
    Mouse(2, QEvent::MouseMove, 10 - 18);   // 270 twips up
    Mouse(2, QEvent::MouseMove, 10 + 200);  // 3000 twips down
    Mouse(2, QEvent::MouseButtonRelease, 10 + 200);
    Mouse(2, QEvent::MouseMove, 10 - 18);  // no drag after the release
    // The press reports the starting 64, moving 18 pixels up raises it to 74, and the far downward
    // move stops at 0. The release reports 0, and the move after it reports nothing.
    EXPECT_EQ(actions, (std::vector<Action>{{2, 1, 64}, {2, 2, 74}, {2, 2, 0}, {2, 3, 0}}));
    EXPECT_EQ(Text(2), "0");
    EXPECT_EQ(panel.Value(2), 0);
}

TEST_F(ControlPanelTest, DoubleClickOnASwitchToggles) {
    ControlSettings settings = panel.Settings();
    // Settings is indexed from 0, so entry 4 is control 5.
    settings[4] = {"On", 0, 0, 1};
    panel.SetSettings(settings);
    EXPECT_EQ(panel.CaptionLabel(5)->text(), "On");
    Mouse(5, QEvent::MouseButtonPress, 5);
    Mouse(5, QEvent::MouseButtonRelease, 5);
    Mouse(5, QEvent::MouseButtonDblClick, 5);
    Mouse(5, QEvent::MouseButtonRelease, 5);
    // Each click reports a press and a release. The first press reports 1 and the double click's
    // press reports 0, so each press flips this two-valued control, and the other four keep 64.
    EXPECT_EQ(actions, (std::vector<Action>{{5, 1, 1}, {5, 3, 1}, {5, 1, 0}, {5, 3, 0}}));
    EXPECT_EQ(Text(5), "0");
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(Text(n), "64");
}

TEST_F(ControlPanelTest, ProgramSetsShownValues) {
    panel.ShowValue(3, -12);
    panel.ShowValue(9, 1);  // no such control
    EXPECT_EQ(Text(3), "-12");
    EXPECT_EQ(panel.Value(3), -12);
}

// The dialog shows control 3's current maximum of 127 and trims the caption to "Speed". The
// entries 50, 10 and "abc" end as the setting {"Speed", 0, 0, 0} with 0 shown. OK emits
// settingsChanged once, and the right press itself reports no action.
TEST_F(ControlPanelTest, RightPressOpensTheSettingsAndOkAppliesThem) {
    QSignalSpy changed(&panel, &ControlPanel::settingsChanged);
    QString title;
    QString shownMaximum;
    WhenDialogOpens([&](ControlsDialog& dialog) {
        title = dialog.windowTitle();
        shownMaximum = dialog.findChild<QLineEdit*>("ControlMaxValue")->text();
        dialog.findChild<QLineEdit*>("ControlLabel")->setText("  Speed ");
        dialog.findChild<QLineEdit*>("ControlInitValue")->setText("50");
        dialog.findChild<QLineEdit*>("ControlMinValue")->setText("10");
        dialog.findChild<QLineEdit*>("ControlMaxValue")->setText("abc");
        dialog.findChild<QPushButton*>("btnOK")->click();
    });
    Mouse(3, QEvent::MouseButtonPress, 5, Qt::RightButton);
    EXPECT_EQ(dialogsOpened, 1);
    EXPECT_EQ(title, "Control 3");
    EXPECT_EQ(shownMaximum, "127");
    EXPECT_EQ(panel.CaptionLabel(3)->text(), "Speed");
    EXPECT_EQ(Text(3), "0");
    EXPECT_EQ(panel.Settings()[2], (lang::ControlSetting{"Speed", 0, 0, 0}));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(actions.empty());
}

// Cancel keeps the caption, the shown 99 and the settings, and emits nothing.
TEST_F(ControlPanelTest, CancelChangesNothing) {
    QSignalSpy changed(&panel, &ControlPanel::settingsChanged);
    panel.ShowValue(1, 99);
    WhenDialogOpens([](ControlsDialog& dialog) {
        dialog.findChild<QLineEdit*>("ControlLabel")->setText("Other");
        dialog.findChild<QPushButton*>("btnCancel")->click();
    });
    Mouse(1, QEvent::MouseButtonPress, 5, Qt::RightButton);
    EXPECT_EQ(dialogsOpened, 1);
    EXPECT_EQ(panel.CaptionLabel(1)->text(), "Ctrl-1");
    EXPECT_EQ(Text(1), "99");
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(ControlPanelTest, WhileRunningARightPressIsAPress) {
    panel.SetRunning(true);
    WhenDialogOpens([](ControlsDialog&) {});  // counts a dialog, should one open
    Mouse(4, QEvent::MouseButtonPress, 5, Qt::RightButton);
    // Lets the queued timer fire, so a dialog that did open would have been counted.
    QApplication::processEvents();
    EXPECT_EQ(dialogsOpened, 0);
    EXPECT_EQ(actions, (std::vector<Action>{{4, 1, 64}}));
}

// A fixed 254x190 layout. The Cancel text may carry an & mnemonic, and Setting returns the
// constructor's values untouched.
TEST(ControlsDialog, LaysOutItsRows) {
    ControlsDialog dialog(2, {"Pan", 64, 0, 127});
    EXPECT_EQ(dialog.objectName(), "frmControls");
    EXPECT_EQ(dialog.size(), QSize(254, 190));
    EXPECT_EQ(dialog.findChild<QLineEdit*>("ControlInitValue")->geometry(), QRect(136, 40, 55, 19));
    EXPECT_EQ(dialog.findChild<QPushButton*>("btnOK")->geometry(), QRect(136, 152, 65, 25));
    EXPECT_EQ(dialog.findChild<QPushButton*>("btnCancel")->text().remove(u'&'), "Cancel");
    EXPECT_EQ(dialog.Setting(), (lang::ControlSetting{"Pan", 64, 0, 127}));
}

TEST(ControlsDialog, OpensCentredOverTheMainWindow) {
    QWidget main;
    main.setGeometry(100, 50, 800, 600);
    main.show();
    ControlsDialog dialog(1, {"a", 0, 0, 1}, &main);
    dialog.show();
    const QRect own = dialog.frameGeometry();
    const QRect over = main.frameGeometry();
    // Centred with integer halving of both sizes against the main window's frame.
    EXPECT_EQ(own.top(), over.top() + over.height() / 2 - own.height() / 2);
    EXPECT_EQ(own.left(), over.left() + over.width() / 2 - own.width() / 2);
}

}  // namespace
}  // namespace elq::ui

namespace elq::ui {
namespace {

TEST_F(ControlPanelTest, WheelAndArrowKeysStepTheValueAsADragDoes) {
    QLabel* field = panel.ValueLabel(2);
    // Wheel focus lets the field take the arrow keys as well as the wheel.
    EXPECT_EQ(field->focusPolicy(), Qt::WheelFocus);
    const QPointF at(10, 5);
    auto wheel = [&](int delta) {
        QWheelEvent event(at, field->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(field, &event);
    };
    wheel(120);
    EXPECT_EQ(Text(2), "65");
    wheel(60);  // half a notch waits for the other half
    EXPECT_EQ(Text(2), "65");
    wheel(60);
    EXPECT_EQ(Text(2), "66");
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(Text(2), "63");
    EXPECT_EQ(actions.front(), (Action{2, kControlDrag, 65}));
    EXPECT_EQ(actions.back(), (Action{2, kControlDrag, 63}));
    // Two wheel steps and three Down steps make five actions, each reported as a drag with the new
    // value and with no press or release around them.
    EXPECT_EQ(actions.size(), 5u);
    QTest::keyClick(field, Qt::Key_A);  // not the control's
    EXPECT_EQ(Text(2), "63");
}

TEST_F(ControlPanelTest, ValueFieldsDrawWithTheThemesTextFieldColours) {
    QLabel* field = panel.ValueLabel(1);
    // The value fields use the Base and Text roles, so they follow the theme's text-field colours
    // rather than fixed ones.
    EXPECT_EQ(field->backgroundRole(), QPalette::Base);
    EXPECT_EQ(field->foregroundRole(), QPalette::Text);
}

}  // namespace
}  // namespace elq::ui
