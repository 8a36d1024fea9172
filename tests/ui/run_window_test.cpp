// Runs from the main window: the console, Stop on the engine thread, INPUT typed into the
// console, compile errors shown at their line, PC keys in standby, closing during a run.
#include <QKeyEvent>

#include "ui/window_fixture.h"

namespace elq::test {
namespace {

// During a run the editor and Run are disabled and Stop is enabled. When the run finishes, the
// console shows the compile, run and finish banners, and both controls come back.
TEST_F(WindowTest, ARunShowsItsDisplayLinesAndEnablesTheWindowAgain) {
    SetSection(0, "DECLARE N NUMERIC\nLET N = 12\nDISPLAY 'Total:' N");
    StartRun();
    EXPECT_FALSE(Editor()->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("btnRun")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("btnStop")->isEnabled());
    WaitFinished();
    // DISPLAY separates its items with a space and also ends with one before the newline, as in
    // "Total: 12 \n".
    EXPECT_EQ(ConsoleText(),
              "========== Compiling... ========\n========== Running... ==========\n"
              "Total: 12 \n========== Finished ============\n");
    EXPECT_TRUE(Editor()->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("btnRun")->isEnabled());
}

// An endless loop, in Main or in an event section, ends with Stop.
TEST_F(WindowTest, StopEndsAnEndlessLoopInMain) {
    // A DOWHILE whose condition is always true and whose body is empty never ends by itself, so
    // only Stop can finish this run.
    SetSection(0, "DISPLAY 'looping'\nDOWHILE 1 = 1\nLOOP");
    StartRun();
    // Waiting for the first line makes sure the loop is running before Stop is pressed.
    WaitForConsole("looping");
    Find<QPushButton>("btnStop")->click();
    WaitFinished();
    EXPECT_TRUE(ConsoleText().endsWith(
        "========== Stopped =============\n========== Finished ============\n"));
}

// Stop pressed while the program still compiles is not lost when the run starts.
TEST_F(WindowTest, StopRightAfterRunEndsTheRun) {
    SetSection(0, "DISPLAY 'looping'\nDOWHILE 1 = 1\nLOOP");
    // Stop is clicked straight after the run starts, while compiling may still be going on.
    // Repeating this five times lets a lost stop show up; every round must print Stopped.
    for (int attempt = 0; attempt < 5; ++attempt) {
        StartRun();
        Find<QPushButton>("btnStop")->click();
        WaitFinished();
        EXPECT_TRUE(ConsoleHas("Stopped")) << ConsoleText().toStdString();
    }
}

// Ctrl+O and friends reach the program commands, but not during a run.
TEST_F(WindowTest, FileShortcutsRestDuringARun) {
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(Editor(), Qt::Key_O, Qt::ControlModifier);
    // Before the run, Ctrl+O from the editor reaches the open command once.
    EXPECT_EQ(dialogs_.requests.size(), 1u);
    SetSection(0, "DISPLAY 'looping'\nDOWHILE 1 = 1\nLOOP");
    StartRun();
    // The editor is disabled during the run, so the shortcuts are sent to the Stop button. The
    // request count staying at one shows neither of them reached a command.
    QTest::keyClick(Find<QPushButton>("btnStop"), Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(Find<QPushButton>("btnStop"), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs_.requests.size(), 1u);
    Find<QPushButton>("btnStop")->click();
    WaitFinished();
    EXPECT_TRUE(ConsoleHas("Stopped")) << ConsoleText().toStdString();
}

TEST_F(WindowTest, StopEndsAnEndlessLoopInTheMidiInSection) {
    window_->ToggleInPort(1);
    SetSection(0, "STARTSTANDBY");
    SetSection(1, "DISPLAY 'in' MidiIn Databyte1\nDOWHILE 1 = 1\nLOOP");
    StartRun();
    WaitForStandby();
    // A note-on is injected on in-port 1, the port switched on above. It wakes the MIDI In section
    // while Main waits in standby.
    backend_.Inject(1, {0x90, 60, 100});
    WaitForConsole("in 2 60");
    Find<QPushButton>("btnStop")->click();
    WaitFinished();
    // Stopped once, though the stop ends both the section and Main that waited in standby.
    EXPECT_TRUE(ConsoleText().endsWith(
        "in 2 60 \n========== Stopped =============\n========== Finished ============\n"))
        << ConsoleText().toStdString();
    EXPECT_EQ(ConsoleText().count("Stopped"), 1);
}

TEST_F(WindowTest, InputTakesTheReplyTypedIntoTheConsole) {
    SetSection(0, "DECLARE Count NUMERIC\nINPUT Count\nDISPLAY 'got' Count");
    StartRun();
    WaitForConsole("Count? ");
    // The console shows the whole reply "12abc", while the NUMERIC variable Count gets only 12.
    QTest::keyClicks(Console(), "12abc");
    QTest::keyClick(Console(), Qt::Key_Return);
    WaitFinished();
    EXPECT_TRUE(ConsoleHas("Count? 12abc\ngot 12 \n")) << ConsoleText().toStdString();
}

TEST_F(WindowTest, ACompileErrorInTheMidiInSectionShowsItsLineSelected) {
    SetSection(0, "DISPLAY 'never'");
    SetSection(1, "DISPLAY 'a'\nBOGUS 1\nDISPLAY 'b'");
    window_->SelectSection(0);
    RunToEnd();
    // The window switches to section 1, where the error is, even though section 0 was selected
    // before the run.
    EXPECT_EQ(Find<QComboBox>("Section")->currentIndex(), 1);
    EXPECT_EQ(Editor()->textCursor().selectedText(), "BOGUS 1");
    EXPECT_TRUE(Editor()->isEnabled());
    EXPECT_TRUE(ConsoleHas("***Error*** ")) << ConsoleText().toStdString();
    // A compile error ends the run before the Running banner is printed.
    EXPECT_FALSE(ConsoleHas("Running"));
}

TEST_F(WindowTest, ARunTimeErrorInTheMidiInSectionShowsItsLineSelected) {
    window_->ToggleInPort(1);
    SetSection(0, "DECLARE X NUMERIC\nSTARTSTANDBY");
    SetSection(1, "DISPLAY 'in'\nLET X = DIVIDE 5 0\nDISPLAY 'after'");
    window_->SelectSection(0);
    StartRun();
    WaitForStandby();
    backend_.Inject(1, {0x90, 60, 100});
    WaitFinished();
    EXPECT_EQ(Find<QComboBox>("Section")->currentIndex(), 1);
    EXPECT_EQ(Editor()->textCursor().selectedText(), "LET X = DIVIDE 5 0");
    EXPECT_TRUE(ConsoleHas("***Error*** Division by zero in MIDI In line 2"))
        << ConsoleText().toStdString();
    EXPECT_FALSE(ConsoleHas("after"));
}

// Held keys repeat; the program hears one press and one release.
// X repeats a held key as release and press pairs with one time stamp, which Qt does not always
// mark as repeats.
TEST_F(WindowTest, KeyRepeatPairsFromXRunThePcKeySectionOncePerHold) {
    SetSection(0, "STARTSTANDBY");
    SetSection(3, "DISPLAY 'key' KeyAction KeyNumber");
    StartRun();
    WaitForStandby();
    QWidget* target = Find<QPushButton>("btnStop");
    auto send = [&](QEvent::Type type, quint64 stamp) {
        QKeyEvent event(type, Qt::Key_B, Qt::NoModifier, "b");
        event.setTimestamp(stamp);
        QApplication::sendEvent(target, &event);
    };
    send(QEvent::KeyPress, 1000);
    // Stamps 1500 to 1797 in steps of 33 give ten release-and-press pairs, each pair sharing one
    // stamp. They stand for a single hold, followed by the real release at 2000.
    for (quint64 stamp = 1500; stamp < 1800; stamp += 33) {
        send(QEvent::KeyRelease, stamp);
        send(QEvent::KeyPress, stamp);
    }
    send(QEvent::KeyRelease, 2000);
    // The release line is awaited before Stop, so that all the repeat events have already been
    // handled.
    WaitForConsole("key 2 66");
    Find<QPushButton>("btnStop")->click();
    WaitFinished();
    EXPECT_EQ(ConsoleText().count("key 1 66 "), 1);
    EXPECT_EQ(ConsoleText().count("key 2 66 "), 1);
}

TEST_F(WindowTest, PcKeysInStandbyRunThePcKeySectionOncePerPressAndRelease) {
    SetSection(0, "STARTSTANDBY");
    SetSection(3, "DISPLAY 'key' KeyAction KeyNumber");
    StartRun();
    WaitForStandby();
    QWidget* target = Find<QPushButton>("btnStop");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(target, &press);
    for (int i = 0; i < 3; ++i) {
        // Events flagged as auto-repeat must not run the section again.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a", true);
        QApplication::sendEvent(target, &repeat);
    }
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(target, &release);
    // Shift+F1 comes after the A release. Waiting for its press line shows that every A event was
    // handled before the counts are checked.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::ShiftModifier);
    QApplication::sendEvent(target, &f1);
    WaitForConsole("key 1 112");
    Find<QPushButton>("btnStop")->click();
    WaitFinished();
    EXPECT_EQ(ConsoleText().count("key 1 65 "), 1);
    EXPECT_EQ(ConsoleText().count("key 2 65 "), 1);
}

TEST_F(WindowTest, ClosingTheWindowStopsTheRunFirst) {
    SetSection(0, "DISPLAY 'looping'\nDOWHILE 1 = 1\nLOOP");
    StartRun();
    WaitForConsole("looping");
    // Closing mid-run first stops the engine, so the console gets Stopped before the save question
    // is asked.
    window_->close();
    EXPECT_FALSE(window_->RunEngine().IsRunning());
    EXPECT_TRUE(ConsoleHas("Stopped"));
    // The edited program was offered for saving after the run had ended.
    EXPECT_EQ(prompts_.questions, std::vector<std::string>{"Program has been changed, save it?"});
}

TEST_F(WindowTest, ManyLinesReachTheConsoleBoundedAndInOrder) {
    // The loop displays 3000 lines, far more than the console keeps.
    SetSection(0,
               "DECLARE N NUMERIC\nLET N = 0\nDOWHILE N < 3000\nLET N = ADD N 1\n"
               "DISPLAY 'line' N\nLOOP");
    RunToEnd();
    const QString text = ConsoleText();
    // The console text is held to at most 10001 characters, yet its end keeps the last lines in
    // order, up to the Finished banner.
    EXPECT_LE(text.size(), 10001);
    EXPECT_TRUE(text.endsWith("line 3000 \n========== Finished ============\n"));
    EXPECT_TRUE(text.contains("line 2999 \nline 3000 \n"));
}

}  // namespace
}  // namespace elq::test

namespace elq::test {
namespace {

TEST_F(WindowTest, ControlActionsInStandbyRunTheMouseSection) {
    SetSection(0, "STARTSTANDBY");
    SetSection(4, "DISPLAY 'mouse' ControlAction ControlNumber ControlValue@2");
    StartRun();
    WaitForStandby();
    // A control action sent straight to the run engine, with the values 1, 2 and 70, runs section
    // 4. The section displays those values back.
    window_->RunEngine().ControlAction(1, 2, 70);
    WaitForConsole("mouse 1 2 70 ");
    Find<QPushButton>("btnStop")->click();
    WaitFinished();
}

}  // namespace
}  // namespace elq::test
