// Finding and replacing in a document, and the bar that drives it in the editor.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>

#include "ui/main/find_replace.h"
#include "ui/main/find_replace_bar.h"
#include "ui/window_fixture.h"

namespace elq::ui {
namespace {

// One search: the query, the caret it starts from, its direction and the start of the match it
// should select.
struct FindCase {
    const char* name;
    SearchQuery query;
    int from;  // caret position
    bool backward;
    int start;  // -1: no match
};

TEST(FindReplace, FindsFromTheCaretWithCaseWordAndDirectionAndGoesRound) {
    // 0         1         2         3
    // 0123456789012345678901234567890123
    QTextDocument document("LET Note = note + 1\nNOTES notes note");
    // On the ruler, "Note" sits at 4, "note" at 11, "NOTES" at 20, "notes" at 26 and "note" at 32.
    // From 12, a whole-word search skips the two plural words and lands on 32. Backward from 2
    // finds nothing before the caret and wraps to 32. With case on, the only "Note" is behind
    // caret 5, so the search wraps to 4.
    const FindCase cases[] = {
        {"any case, forward", {"note", false, false}, 0, false, 4},
        {"after the caret", {"note", false, false}, 5, false, 11},
        {"match case", {"Note", true, false}, 5, false, 4},  // round the end to the only one
        {"whole word", {"note", false, true}, 12, false, 32},
        {"backward", {"note", false, false}, 11, true, 4},
        {"backward goes round", {"note", false, false}, 2, true, 32},
        {"nowhere", {"chord", false, false}, 0, false, -1},
        {"empty", {"", false, false}, 0, false, -1},
    };
    for (const FindCase& c : cases) {
        QTextCursor caret(&document);
        caret.setPosition(c.from);
        const QTextCursor match = FindMatch(document, caret, c.query, c.backward);
        if (c.start < 0) {
            EXPECT_TRUE(match.isNull()) << c.name;
            continue;
        }
        ASSERT_FALSE(match.isNull()) << c.name;
        EXPECT_EQ(match.selectionStart(), c.start) << c.name;
        // The selection must cover exactly the query's length, not the whole word around it.
        EXPECT_EQ(match.selectedText().size(), c.query.text.size()) << c.name;
    }
}

TEST(FindReplace, ReplaceAllIsOneUndoStepAndNeverRereadsWhatItWrote) {
    QTextDocument document("A a A\nA");
    // With case on, "a" hits only the lowercase letter at 2, which becomes "aa".
    const int count = ReplaceAll(document, {"a", true, false}, "aa");
    EXPECT_EQ(count, 1);
    EXPECT_EQ(document.toPlainText(), "A aa A\nA");
    EXPECT_EQ(ReplaceAll(document, {"a", false, true}, "a a"), 3);  // A, A and the last A
    EXPECT_EQ(document.toPlainText(), "a a aa a a\na a");
    // A single undo restores the text from before the second ReplaceAll, so its three edits form
    // one step. The "a a" it inserted contains whole-word "a"s that were not searched again.
    document.undo();
    EXPECT_EQ(document.toPlainText(), "A aa A\nA");
}

TEST(FindReplace, ReplaceTakesOnlyASelectedMatch) {
    QTextDocument document("SEND send");
    QTextCursor cursor(&document);
    cursor.setPosition(1);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    // Positions 1 to 4 select "END", part of a word, which is not a match. Positions 5 to 9 select
    // "send", a match when case is ignored but not with case on.
    EXPECT_FALSE(IsMatch(document, cursor, {"SEND", false, false}));
    cursor.setPosition(5);
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    EXPECT_TRUE(IsMatch(document, cursor, {"SEND", false, false}));
    EXPECT_FALSE(IsMatch(document, cursor, {"SEND", true, false}));
}

}  // namespace
}  // namespace elq::ui

namespace elq::test {
namespace {

TEST_F(WindowTest, CtrlFFindsAndCtrlHReplacesInTheEditorAsAnEdit) {
    window_->show();
    window_->activateWindow();
    // Window shortcuts such as Ctrl+F need the window to be active, hence the wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    SetSection(0, "DISPLAY 'one'\nDISPLAY 'two'");
    // Cleared here so the Changed check at the end can only come from the replace.
    window_->Document().SetChanged(false);
    Editor()->setFocus();
    ui::FindReplaceBar& bar = window_->FindBar();
    EXPECT_FALSE(bar.isVisible());
    QTest::keyClick(Editor(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar.isVisible());
    EXPECT_TRUE(bar.FindField()->hasFocus());
    QTest::keyClicks(bar.FindField(), "display");
    QTest::keyClick(bar.FindField(), Qt::Key_Return);
    EXPECT_EQ(Editor()->textCursor().selectionStart(), 0);
    QTest::keyClick(bar.FindField(), Qt::Key_F3);
    // "DISPLAY 'one'" plus its line break is 14 characters, so F3 lands on the second line's
    // DISPLAY at 14, and Shift+F3 goes back to 0.
    EXPECT_EQ(Editor()->textCursor().selectionStart(), 14);
    QTest::keyClick(bar.FindField(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(Editor()->textCursor().selectionStart(), 0);

    QTest::keyClick(Editor(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(bar.ReplaceField()->isVisible());
    bar.ReplaceField()->setText("SHOW");
    // ReplaceEvery returns the count, one per line here, and the edit marks both the document and
    // the window as modified.
    EXPECT_EQ(bar.ReplaceEvery(), 2);
    EXPECT_EQ(Editor()->toPlainText(), "SHOW 'one'\nSHOW 'two'");
    EXPECT_TRUE(window_->Document().Changed());
    EXPECT_TRUE(window_->isWindowModified());
    QTest::keyClick(bar.FindField(), Qt::Key_Escape);
    EXPECT_FALSE(bar.isVisible());
    EXPECT_TRUE(Editor()->hasFocus());
    EXPECT_FALSE(window_->RunEngine().IsRunning());  // Escape closed the bar, nothing else
}

}  // namespace
}  // namespace elq::test
