// The program editor: which stretches of a line are coloured as what, and how an error line is
// selected.
#include <gtest/gtest.h>

#include <algorithm>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "ui/main/code_editor.h"
#include "ui/main/elq_highlighter.h"
#include "ui/main/fonts.h"

namespace elq::ui {

// gtest looks this up by argument-dependent lookup in ElqToken's own namespace, which is why it
// sits outside the anonymous namespace. A mismatched token then prints as start, length and the
// kind's integer value instead of raw bytes.
void PrintTo(const ElqToken& token, std::ostream* out) {
    *out << "{" << token.start << ", " << token.length << ", " << static_cast<int>(token.kind)
         << "}";
}

namespace {

using K = ElqTokenKind;

// One program line and every token expected from it, in order. Stretches with no entry, such as
// spaces, operators and user variable names like A, get no colour.
struct TokenCase {
    const char* line;
    std::vector<ElqToken> tokens;
};

// A failing parameter is named by its line alone, so the test output shows which source line
// broke.
void PrintTo(const TokenCase& c, std::ostream* out) {
    *out << c.line;
}

class ElqTokensTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(ElqTokensTest, ColoursTheWordsOfTheLanguage) {
    // The whole vector is compared, so a missing token, an extra token or a reordering each fail.
    EXPECT_EQ(ElqTokens(QString::fromUtf8(GetParam().line)), GetParam().tokens);
}

// Worked example: in "let A = 1;note" the keyword is matched without regard to case (0, 3), the
// number is at 8, and the comment starts at the semicolon (index 9) and runs to the end, five
// characters. A semicolon inside quotes starts no comment. An unclosed string runs to the end of
// the line. A sign or an &H prefix belongs to the number. A bracketed section counts only when
// nothing but spaces surrounds it, so "[Main] x" yields nothing.
INSTANTIATE_TEST_SUITE_P(
    Lines, ElqTokensTest,
    ::testing::Values(
        TokenCase{"let A = 1;note", {{0, 3, K::kKeyword}, {8, 1, K::kNumber}, {9, 5, K::kComment}}},
        TokenCase{"  ; IF A = B", {{2, 10, K::kComment}}},
        TokenCase{"DISPLAY 'a; b' Databyte1",
                  {{0, 7, K::kKeyword}, {8, 6, K::kString}, {15, 9, K::kSystemVariable}}},
        TokenCase{"DISPLAY 'abc", {{0, 7, K::kKeyword}, {8, 4, K::kString}}},
        TokenCase{"Declare Notes numeric 16",
                  {{0, 7, K::kKeyword}, {14, 7, K::kKeyword}, {22, 2, K::kNumber}}},
        TokenCase{"LET S = NUMTOHEX &HFF",
                  {{0, 3, K::kKeyword}, {8, 8, K::kFunction}, {17, 4, K::kNumber}}},
        // A function name is a function only where LET takes one.
        TokenCase{"DISPLAY ADD", {{0, 7, K::kKeyword}}},
        TokenCase{"LET ControlValue@2 = -5",
                  {{0, 3, K::kKeyword}, {4, 12, K::kSystemVariable}, {21, 2, K::kNumber}}},
        TokenCase{"GOTO again", {{0, 4, K::kKeyword}, {5, 5, K::kLabel}}},
        // A SUB's parameters and their type words; LET = CALL names its SUB.
        TokenCase{"SUB Greet Who string N",
                  {{0, 3, K::kKeyword}, {4, 5, K::kLabel}, {14, 6, K::kKeyword}}},
        TokenCase{"LET X = call Scale Databyte1 2",
                  {{0, 3, K::kKeyword},
                   {8, 4, K::kKeyword},
                   {13, 5, K::kLabel},
                   {19, 9, K::kSystemVariable},
                   {29, 1, K::kNumber}}},
        TokenCase{"label Done ; end",
                  {{0, 5, K::kKeyword}, {6, 4, K::kLabel}, {11, 5, K::kComment}}},
        // A tab separates words as a space does.
        TokenCase{"LET\tA = 1", {{0, 3, K::kKeyword}, {8, 1, K::kNumber}}},
        TokenCase{"SectionEnd", {}},
        TokenCase{"ELSEIF (Type = 1 and not Channel = 10) OR Databyte1 mod 2 = 1",
                  {{0, 6, K::kKeyword},
                   {8, 4, K::kSystemVariable},
                   {15, 1, K::kNumber},
                   {17, 3, K::kKeyword},
                   {21, 3, K::kKeyword},
                   {25, 7, K::kSystemVariable},
                   {35, 2, K::kNumber},
                   {39, 2, K::kKeyword},
                   {42, 9, K::kSystemVariable},
                   {52, 3, K::kKeyword},
                   {56, 1, K::kNumber},
                   {60, 1, K::kNumber}}},
        TokenCase{"CALL Tidy", {{0, 4, K::kKeyword}, {5, 4, K::kLabel}}},
        TokenCase{"foreachevent", {{0, 12, K::kKeyword}}},
        TokenCase{"NEXTEVENT", {{0, 9, K::kKeyword}}},
        // The type word after several names, and initial values.
        TokenCase{"DECLARE Lo Hi NUMERIC 2 = -1 'x'",
                  {{0, 7, K::kKeyword},
                   {14, 7, K::kKeyword},
                   {22, 1, K::kNumber},
                   {26, 2, K::kNumber},
                   {29, 3, K::kString}}},
        TokenCase{"LET V = MIN Databyte2 127",
                  {{0, 3, K::kKeyword},
                   {8, 3, K::kFunction},
                   {12, 9, K::kSystemVariable},
                   {22, 3, K::kNumber}}},
        // TEXT is the function before an operand, the system variable alone.
        TokenCase{"LET S = TEXT Milliseconds",
                  {{0, 3, K::kKeyword}, {8, 4, K::kFunction}, {13, 12, K::kSystemVariable}}},
        TokenCase{"LET S = Text ; copy",
                  {{0, 3, K::kKeyword}, {8, 4, K::kSystemVariable}, {13, 6, K::kComment}}},
        TokenCase{"LET S = NOTENAME Databyte1",
                  {{0, 3, K::kKeyword}, {8, 8, K::kFunction}, {17, 9, K::kSystemVariable}}},
        TokenCase{" [midi In] ", {{0, 11, K::kSection}}},
        TokenCase{"[Control 2]", {{0, 11, K::kSection}}}, TokenCase{"[Main] x", {}}));

// "LET A = 1" gives two ranges, the keyword and the number. Only the first is checked against the
// highlighter's keyword colour, and the comment line needs only to be italic.
TEST(CodeEditor, HighlighterAppliesTheFormatsToTheDocument) {
    CodeEditor editor;
    editor.setPlainText("LET A = 1\n; note");
    const QTextBlock first = editor.document()->firstBlock();
    const QList<QTextLayout::FormatRange> ranges = first.layout()->formats();
    ASSERT_EQ(ranges.size(), 2);
    EXPECT_EQ(ranges[0].start, 0);
    EXPECT_EQ(ranges[0].length, 3);
    EXPECT_EQ(ranges[0].format.foreground(),
              editor.highlighter()->TokenFormat(K::kKeyword).foreground());
    const QList<QTextLayout::FormatRange> comment = first.next().layout()->formats();
    ASSERT_EQ(comment.size(), 1);
    EXPECT_TRUE(comment[0].format.fontItalic());
}

TEST(CodeEditor, EditsWithoutWrappingInTheBoldMonospaceFont) {
    CodeEditor editor;
    EXPECT_EQ(editor.lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(editor.font().bold());
    // What the user sees: the columns of a program line up, whatever Qt calls the family.
    const QFontMetricsF metrics(editor.font());
    const qreal width = metrics.horizontalAdvance(u'W');
    for (const QChar c : QStringLiteral("IMil1. '@;=()*/_Za9"))
        EXPECT_EQ(metrics.horizontalAdvance(c), width)
            << QFontInfo(editor.font()).family().toStdString() << " '" << c.toLatin1() << "'";
    EXPECT_EQ(editor.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(editor.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// A system whose monospace is proportional: the editor takes a family with even columns.
TEST(CodeEditor, AProportionalSystemMonospaceFallsBackToEvenColumns) {
    // The general font must itself be proportional, or this assertion fails rather than skips.
    // Without any fixed-pitch family installed there is nothing for WithEvenColumns to pick, hence
    // the skip. The point size must survive the change of family.
    const QFont proportional = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    ASSERT_FALSE(HasEvenColumns(proportional)) << QFontInfo(proportional).family().toStdString();
    const QStringList families = QFontDatabase::families();
    if (std::none_of(families.begin(), families.end(),
                     [](const QString& family) { return QFontDatabase::isFixedPitch(family); })) {
        GTEST_SKIP() << "no installed family reports fixed pitch";
    }
    const QFont font = WithEvenColumns(proportional);
    EXPECT_TRUE(HasEvenColumns(font)) << QFontInfo(font).family().toStdString();
    EXPECT_EQ(font.pointSizeF(), proportional.pointSizeF());
}

class SelectLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QStringList lines;
        for (int i = 1; i <= 200; ++i)
            lines << QStringLiteral("DISPLAY 'line %1'").arg(i);
        editor.setPlainText(lines.join(u'\n'));
        editor.resize(400, 200);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    }
    CodeEditor editor;
};

TEST_F(SelectLineTest, SelectsTheWholeLineAndScrollsToIt) {
    ASSERT_TRUE(editor.SelectLine(150));
    EXPECT_EQ(editor.textCursor().selectedText(), "DISPLAY 'line 150'");
    EXPECT_EQ(editor.textCursor().block().blockNumber(), 149);
    EXPECT_GT(editor.verticalScrollBar()->value(), 0);
    const QRect caret = editor.cursorRect();
    EXPECT_TRUE(editor.viewport()->rect().contains(caret)) << caret.y();

    // Going back to the first line must scroll fully to the top, value 0.
    ASSERT_TRUE(editor.SelectLine(1));
    EXPECT_EQ(editor.textCursor().selectedText(), "DISPLAY 'line 1'");
    EXPECT_EQ(editor.verticalScrollBar()->value(), 0);
}

TEST_F(SelectLineTest, LinesOutsideTheTextChangeNothing) {
    editor.SelectLine(3);
    for (int line : {0, -1, 201}) {
        EXPECT_FALSE(editor.SelectLine(line)) << line;
        EXPECT_EQ(editor.textCursor().selectedText(), "DISPLAY 'line 3'");
    }
}

// Return after "IF A = 1" adds no indentation. Tab at column 0 then inserts two spaces; after "X"
// at column 3 it inserts one, reaching column 4. Tab stops are thus every two columns.
TEST_F(SelectLineTest, TabIndentsWithSpacesToTheNextStep) {
    editor.setPlainText("IF A = 1");
    editor.moveCursor(QTextCursor::End);
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClick(&editor, Qt::Key_Tab);
    QTest::keyClicks(&editor, "X");
    QTest::keyClick(&editor, Qt::Key_Tab);
    EXPECT_EQ(editor.toPlainText(), "IF A = 1\n  X ");
}

// With 200 lines the margin holds three digits, and one line needs fewer. The viewport starts
// exactly one margin width inside the contents.
TEST_F(SelectLineTest, MarginWidensWithTheLineCount) {
    const int threeDigits = editor.LineNumberAreaWidth();
    editor.setPlainText("LET A = 1");
    EXPECT_LT(editor.LineNumberAreaWidth(), threeDigits);
    EXPECT_EQ(editor.viewport()->geometry().left() - editor.contentsRect().left(),
              editor.LineNumberAreaWidth());
}

}  // namespace
}  // namespace elq::ui
