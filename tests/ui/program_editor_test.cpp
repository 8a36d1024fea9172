// The program editor as a daily tool: a run's re-indent is one undo step that leaves the caret
// in place, the keys come back after a run, Enter and Tab keep and shift indentation, undo
// back to the saved text clears the marker, and the console names where a compile failed.
#include <QApplication>
#include <QTextBlock>
#include <fstream>

#include "lang/scratch_folder.h"
#include "ui/main/code_editor.h"
#include "ui/window_fixture.h"

namespace elq::test {
namespace {

class ProgramEditorTest : public WindowTest {
  protected:
    void ShowActive() {
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }
    void PlaceCaret(int line, int column) {
        QTextCursor cursor(Editor()->document()->findBlockByNumber(line));
        cursor.setPosition(cursor.position() + column);
        Editor()->setTextCursor(cursor);
    }
    QString Text() { return Editor()->toPlainText(); }
    // Types lines, each after a press of Enter.
    void TypeLines(const QStringList& lines) {
        for (const QString& line : lines) {
            QTest::keyClick(Editor(), Qt::Key_Return);
            QTest::keyClicks(Editor(), line);
        }
    }
};

TEST_F(ProgramEditorTest, ARunsReIndentIsOneUndoStepAndTheCaretStaysPut) {
    SetSection(0, "DISPLAY 1");
    PlaceCaret(0, 9);
    TypeLines({"IF 1 = 1", "DISPLAY 2", "ENDIF"});
    const QString typed = Text();
    ASSERT_EQ(typed, "DISPLAY 1\nIF 1 = 1\nDISPLAY 2\nENDIF");
    PlaceCaret(2, 4);
    RunToEnd();
    EXPECT_EQ(Text(), "DISPLAY 1\nIF 1 = 1\n  DISPLAY 2\nENDIF");
    EXPECT_EQ(Editor()->textCursor().blockNumber(), 2);
    EXPECT_EQ(Editor()->textCursor().positionInBlock(), 4);

    // Typing after the run is undone first, then the re-indent, and the caret is back.
    QTest::keyClicks(Editor(), "Q");
    EXPECT_EQ(Text(), "DISPLAY 1\nIF 1 = 1\n  DIQSPLAY 2\nENDIF");
    Editor()->undo();
    Editor()->undo();
    EXPECT_EQ(Text(), typed);
    EXPECT_EQ(Editor()->textCursor().blockNumber(), 2);
    EXPECT_EQ(Editor()->textCursor().positionInBlock(), 4);
    Editor()->undo();  // the typing before the run is still there to undo
    EXPECT_NE(Text(), typed);
    EXPECT_TRUE(Text().startsWith("DISPLAY 1"));
}

TEST_F(ProgramEditorTest, AnUnchangedRunLeavesTheUndoHistoryAndTheMarkerAlone) {
    ScratchFolder folder;
    SetSection(0, "IF 1 = 1\n  DISPLAY 2\nENDIF");
    dialogs_.paths = {folder / "kept.elq"};
    window_->SaveProgramAsCommand();
    RunToEnd();
    EXPECT_FALSE(window_->isWindowModified());
    EXPECT_FALSE(window_->Document().Changed());
}

TEST_F(ProgramEditorTest, CtrlRFromTheEditorGivesTheKeysBackWhenTheRunEnds) {
    ShowActive();
    SetSection(0, "DISPLAY 'done'");
    Editor()->setFocus();
    QTest::keyClick(Editor(), Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(window_->RunEngine().IsRunning() || ConsoleHas("done"));
    WaitFinished();
    EXPECT_TRUE(Editor()->hasFocus());
}

TEST_F(ProgramEditorTest, EnterKeepsTheIndentationOfTheLineAbove) {
    QTest::keyClicks(Editor(), "  IF A = 1");
    QTest::keyClick(Editor(), Qt::Key_Return);
    QTest::keyClicks(Editor(), "X");
    EXPECT_EQ(Text(), "  IF A = 1\n  X");
    // From inside the indentation the new line takes no more than the caret's column.
    PlaceCaret(1, 1);
    QTest::keyClick(Editor(), Qt::Key_Return);
    EXPECT_EQ(Text(), "  IF A = 1\n \n  X");
}

TEST_F(ProgramEditorTest, TabAndShiftTabShiftEverySelectedLineInOneUndoStep) {
    SetSection(0, "A\nB\n\nC\nD");
    QTextCursor cursor(Editor()->document()->findBlockByNumber(0));
    cursor.setPosition(Editor()->document()->findBlockByNumber(3).position(),
                       QTextCursor::KeepAnchor);  // ends at the start of C: C stays
    Editor()->setTextCursor(cursor);
    QTest::keyClick(Editor(), Qt::Key_Tab);
    EXPECT_EQ(Text(), "  A\n  B\n\nC\nD");  // the empty line gets no blanks
    QTest::keyClick(Editor(), Qt::Key_Tab);
    EXPECT_EQ(Text(), "    A\n    B\n\nC\nD");
    QTest::keyClick(Editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Text(), "  A\n  B\n\nC\nD");
    Editor()->undo();
    EXPECT_EQ(Text(), "    A\n    B\n\nC\nD");
    // Without a selection Shift+Tab unindents the caret's line.
    PlaceCaret(1, 4);
    QTest::keyClick(Editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Text(), "    A\n  B\n\nC\nD");
}

TEST_F(ProgramEditorTest, CtrlTabLeavesTheEditorAndTabStaysInIt) {
    ShowActive();
    Editor()->setFocus();
    QTest::keyClick(Editor(), Qt::Key_Tab);
    EXPECT_TRUE(Editor()->hasFocus());
    QTest::keyClick(Editor(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_FALSE(Editor()->hasFocus());
    EXPECT_EQ(Text(), "  ");
    Editor()->setFocus();
    QTest::keyClick(Editor(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(Editor()->hasFocus());
    EXPECT_EQ(Text(), "  ");
}

TEST_F(ProgramEditorTest, UndoBackToTheSavedTextClearsTheMarker) {
    ScratchFolder folder;
    QTest::keyClicks(Editor(), "DISPLAY 1");
    dialogs_.paths = {folder / "saved.elq"};
    window_->SaveProgramAsCommand();
    ASSERT_FALSE(window_->isWindowModified());
    QTest::keyClicks(Editor(), "2");
    EXPECT_TRUE(window_->isWindowModified());
    Editor()->undo();
    EXPECT_EQ(Text(), "DISPLAY 1");
    EXPECT_FALSE(window_->isWindowModified());
    EXPECT_FALSE(window_->Document().Changed());
    // A change in another section counts too.
    window_->SelectSection(1);
    QTest::keyClicks(Editor(), "X");
    window_->SelectSection(0);
    QTest::keyClicks(Editor(), "2");
    Editor()->undo();
    EXPECT_TRUE(window_->Document().Changed());
}

TEST_F(ProgramEditorTest, AnImportedProgramStaysUnsavedAfterAnUndo) {
    ScratchFolder folder;
    std::ofstream(folder / "in.txt") << "[Main]\nDISPLAY 1\n";
    dialogs_.paths = {folder / "in.txt"};
    window_->ImportTextCommand();
    ASSERT_TRUE(window_->Document().Changed());
    QTest::keyClicks(Editor(), "2");
    Editor()->undo();
    EXPECT_TRUE(window_->isWindowModified());
}

TEST_F(ProgramEditorTest, ACompileErrorNamesItsSectionAndLineInTheConsole) {
    SetSection(0, "DISPLAY 'never'");
    SetSection(1, "DISPLAY 'a'\nIF 1 = 1\nDISPLAY Nothing\nENDIF");
    RunToEnd();
    EXPECT_TRUE(
        ConsoleHas("***Error*** Unknown variable name: Nothing in MIDI In line 3: "
                   "DISPLAY Nothing\n"))
        << ConsoleText().toStdString();
    EXPECT_EQ(Editor()->textCursor().selectedText(), "  DISPLAY Nothing");
}

TEST_F(ProgramEditorTest, TheConsoleWrapsAndTakesTypingOnlyForInput) {
    EXPECT_EQ(Console()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QTest::keyClicks(Console(), "typed");
    EXPECT_EQ(ConsoleText(), "");

    SetSection(0, "DECLARE Name STRING\nINPUT Name\nDISPLAY 'got' Name");
    StartRun();
    WaitForConsole("Name? ");
    // A caret moved into the prompt still types at the reply, and the prompt cannot be erased.
    QTextCursor start(Console()->document());
    Console()->setTextCursor(start);
    QTest::keyClicks(Console(), "ab");
    QTest::keyClick(Console(), Qt::Key_Backspace);
    QTest::keyClick(Console(), Qt::Key_Backspace);
    QTest::keyClick(Console(), Qt::Key_Backspace);
    QTest::keyClicks(Console(), "cd");
    QTest::keyClick(Console(), Qt::Key_Return);
    WaitFinished();
    EXPECT_TRUE(ConsoleHas("Name? cd\ngot cd \n")) << ConsoleText().toStdString();
    QTest::keyClicks(Console(), "late");
    EXPECT_FALSE(ConsoleHas("late"));
}

}  // namespace
}  // namespace elq::test
