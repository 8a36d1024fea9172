// The output console, DISPLAY and INPUT.
#include <gtest/gtest.h>

#include "lang/lang_fixture.h"
#include "lang/runtime/console.h"

namespace elq::test {
namespace {

using lang::Console;
using Strings = std::vector<std::string>;

// AppendLine first ends a pending partial line, so 'b? ' gets its own CR LF before 'c'. At the
// start of a line, including right after Clear, an empty AppendLine writes a single CR LF.
TEST(ConsoleTest, AppendLineStartsALineOfItsOwn) {
    Console console;
    console.AppendLine("a");
    console.AppendText("b? ");
    console.AppendLine("c");
    console.AppendLine("");
    EXPECT_EQ(console.Text(), "a\r\nb? \r\nc\r\n\r\n");
    console.Clear();
    console.AppendLine("");
    EXPECT_EQ(console.Text(), "\r\n");
}

// 100 lines of 98 characters plus CR LF make exactly 10000 characters, which is not yet longer
// than the bound. 'end' makes 10001, and after that each append trims from the front so the length
// stays at 10001.
TEST(ConsoleTest, KeepsTheLast10001CharactersOnceLongerThan10000) {
    Console console;
    const std::string chunk(98, 'x');  // with CR LF, 100 characters a line
    for (int i = 0; i < 100; ++i)
        console.AppendLine(chunk);
    EXPECT_EQ(console.Text().size(), 10000u);
    console.AppendText("end");
    EXPECT_EQ(console.Text().size(), 10001u);
    EXPECT_TRUE(console.Text().ends_with("xx\r\nend"));
    for (int i = 0; i < 200; ++i)
        console.AppendLine(chunk);
    EXPECT_EQ(console.Text().size(), 10001u);
}

// The reply is everything after the first '? ' on the last line, so a second question mark stays
// in the reply. If the last line has no prompt, the result is nullopt, even when an earlier line
// had one.
TEST(ConsoleTest, ReadsTheReplyAfterThePromptOfTheLastLine) {
    struct Case {
        std::string text;
        std::optional<std::string> reply;
    };
    const Case cases[] = {
        {"xyz\r\nCount? 12abc\r\n", "12abc"},
        {"xyz\r\nCount? \r\n", ""},
        {"xyz\r\nName? big band\r\n", "big band"},
        {"xyz\r\nQ? why? because\r\n", "why? because"},
        {"Q? a?\r\n", "a?"},
        {"earlier? line\r\nno prompt here\r\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Console console;
        console.AppendText(c.text);
        EXPECT_EQ(console.ReadInputReply(), c.reply);
    }
}

class ConsoleRunTest : public LangTest {};

// String values lose their leading and trailing spaces, and every value, numeric or text, is
// followed by one space, so each line ends with a blank.
TEST_F(ConsoleRunTest, DisplayTrimsTextsAndEndsEveryValueWithASpace) {
    Run({"DECLARE S STRING", "DECLARE N NUMERIC", "LET S = '  a  '", "LET N = -12",
         "DISPLAY 'Total:' N", "DISPLAY S", "DISPLAY 1 2 3 4 5 6 7 8 9 10 11"});
    EXPECT_EQ(Output(), (Strings{"Total: -12 ", "a ", "1 2 3 4 5 6 7 8 9 10 11 "}));
}

// 2000 lines of about 19 characters each far exceed the bound. The console is still cut to
// kKeptLength and ends with the last DISPLAY line and the finished line.
TEST_F(ConsoleRunTest, LongOutputKeepsTheConsoleBounded) {
    Run({"DECLARE N NUMERIC", "DOWHILE N < 2000", "DISPLAY 'line number' N", "LET N = ADD N 1",
         "LOOP"});
    EXPECT_EQ(console().Text().size(), Console::kKeptLength);
    EXPECT_TRUE(console().Text().ends_with("line number 1999 \r\n" +
                                           std::string(lang::kFinishedLine) + "\r\n"));
}

TEST_F(ConsoleRunTest, InputReadsNumbersAndTexts) {
    // Replies are used in order. '12abc' gives its leading digits, 12. 'abc' and '' both give 0,
    // replacing C's 5. A string takes its reply whole. Each prompt and its reply share one console
    // line.
    host.replies = {"12abc", "abc", "", "big band"};
    Run({"DECLARE A NUMERIC", "DECLARE B NUMERIC", "DECLARE C NUMERIC", "DECLARE S STRING",
         "LET C = 5", "INPUT A", "INPUT B", "INPUT C", "INPUT S", "DISPLAY A B C S"});
    EXPECT_EQ(Number("A"), 12);
    EXPECT_EQ(Number("B"), 0);
    EXPECT_EQ(Number("C"), 0);
    EXPECT_EQ(String("S"), "big band");
    EXPECT_EQ(Output(), (Strings{"A? 12abc", "B? abc", "C? ", "S? big band", "12 0 0 big band "}));
    EXPECT_EQ(host.inputsStarted, 4);
    EXPECT_FALSE(interpreter.IsWaitingForInput());
}

TEST_F(ConsoleRunTest, InputPromptStartsItsOwnLineAndSkipsAssignmentEffects) {
    host.replies = {"960"};
    bool typed = false;
    // On one yield during the run, text is typed into the console without a line end. The INPUT
    // prompt must still begin on a fresh line, and setting Ticks this way must not recompute
    // BeatInMeasure from 960.
    host.onYield = [&] {
        if (typed || !interpreter.IsRunning()) return;
        interpreter.GetConsole().Type("typed by the user");
        typed = true;
    };
    Run({"LET Chain = 1", "INPUT Ticks"});
    EXPECT_EQ(Number("Ticks"), 960);
    EXPECT_NE(Number("BeatInMeasure"), 3);  // not recomputed
    EXPECT_NE(console().Text().find("typed by the user\r\nTicks? 960\r\n"), std::string::npos);
}

TEST_F(ConsoleRunTest, StopWhileInputWaitsLeavesTheVariableAlone) {
    // The run is stopped after more than ten yields spent waiting, so INPUT assigns nothing, A
    // keeps 7, and the stopped line replaces the rest of Main.
    host.onYield = [&] {
        if (interpreter.IsWaitingForInput() && host.yields > 10) interpreter.Stop();
    };
    Run({"DECLARE A NUMERIC", "LET A = 7", "INPUT A", "DISPLAY 'after'"});
    EXPECT_EQ(Number("A"), 7);
    EXPECT_EQ(Output(), (Strings{"A? ", lang::kStoppedLine}));
    EXPECT_FALSE(interpreter.IsWaitingForInput());
}

}  // namespace
}  // namespace elq::test
