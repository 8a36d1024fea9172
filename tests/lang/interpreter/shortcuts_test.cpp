// The shortcuts the interpreter runs inline: which instructions get one, and that loops running
// through them keep the routines' checks and error places.
#include <gtest/gtest.h>

#include "lang/compiler/compiler.h"
#include "lang/interpreter/shortcuts.h"
#include "lang/lang_fixture.h"

namespace elq::test {
namespace {

using lang::Shortcut;
using Strings = std::vector<std::string>;

// Pairs a source line with the Shortcut the compiler should attach to its instruction.
struct ShortcutCase {
    std::string line;
    Shortcut expected;
};

// Lets gtest name a failing case by its source line.
void PrintTo(const ShortcutCase& c, std::ostream* out) {
    *out << c.line;
}

class ChooseShortcutTest : public ::testing::TestWithParam<ShortcutCase> {};

TEST_P(ChooseShortcutTest, OnlyWhereTheRoutineWouldDoTheSame) {
    lang::SectionTexts texts;
    const std::string& line = GetParam().line;
    // An IF line gets a closing ENDIF so the section compiles; any other line gets an empty line
    // in that place.
    texts[0] =
        Lines({"DECLARE N NUMERIC", "DECLARE M NUMERIC", "DECLARE A NUMERIC 4", "DECLARE I NUMERIC",
               "DECLARE S STRING", line, line.starts_with("IF") ? "ENDIF" : ""});
    lang::CompiledProgram program;
    const lang::CompileResult result = lang::CompileSections(texts, true, program);
    ASSERT_TRUE(result.ok()) << result.status.message();
    // program.code[1] is taken as the instruction compiled from the tested line.
    EXPECT_EQ(program.code[1].Quick, GetParam().expected);
}

// Only plain copies, two-operand ADD and comparisons of single numeric values are expected to get
// a shortcut; extra operands, SUBTRACT, indexed arrays and strings fall back to the routine.
INSTANTIATE_TEST_SUITE_P(Lines, ChooseShortcutTest,
                         ::testing::Values(ShortcutCase{"LET N = M", Shortcut::kCopyNumber},
                                           ShortcutCase{"LET N = -5", Shortcut::kCopyNumber},
                                           ShortcutCase{"LET N = ADD N 1", Shortcut::kAddNumbers},
                                           ShortcutCase{"LET Databyte1 = ADD Databyte1 12",
                                                        Shortcut::kAddNumbers},
                                           ShortcutCase{"LET N = ADD N 1 2", Shortcut::kNone},
                                           ShortcutCase{"LET N = SUBTRACT N 1", Shortcut::kNone},
                                           ShortcutCase{"LET N = ADD A@I 1", Shortcut::kNone},
                                           ShortcutCase{"LET A@I = M", Shortcut::kNone},
                                           ShortcutCase{"LET S = 'text'", Shortcut::kNone},
                                           // Writing these has effects beyond the value.
                                           ShortcutCase{"LET Ticks = ADD Ticks 1", Shortcut::kNone},
                                           ShortcutCase{"LET Chain = 2", Shortcut::kNone},
                                           ShortcutCase{"LET ControlValue = M", Shortcut::kNone},
                                           ShortcutCase{"LET TickInBeat = M", Shortcut::kNone},
                                           ShortcutCase{"IF N >= M", Shortcut::kCompareNumbers},
                                           ShortcutCase{"IF Type = 1", Shortcut::kCompareNumbers},
                                           ShortcutCase{"IF A@I = 1", Shortcut::kNone},
                                           ShortcutCase{"IF S = 'x'", Shortcut::kNone},
                                           ShortcutCase{"DISPLAY N", Shortcut::kNone}));

class ShortcutRunTest : public LangTest {};

// LOOP runs its DOWHILE's test itself: a fault there names the DOWHILE's line.
TEST_F(ShortcutRunTest, FaultInALoopsTestNamesTheDoWhile) {
    Run({"DECLARE I NUMERIC", "DECLARE A NUMERIC 2", "LET I = 1", "DOWHILE A@I < 5",
         "LET I = ADD I 1000", "LOOP", "DISPLAY 'after'"});
    EXPECT_EQ(
        Output(),
        Strings{"***Error*** Index 1001 is outside A (1 to 2) in Main line 4: DOWHILE A@I < 5"});
}

TEST_F(ShortcutRunTest, OverflowInALoopEndsTheRunAtTheLet) {
    // Seven ADDs take N from 2147483640 to 2147483647 and the eighth overflows; N keeps
    // 2147483647, so the failing ADD writes nothing.
    Run({"DECLARE N NUMERIC", "LET N = 2147483640", "DOWHILE N > 0", "LET N = ADD N 1", "LOOP"});
    EXPECT_EQ(Number("N"), 2147483647);
    EXPECT_EQ(Output(), Strings{"***Error*** Overflow: ADD gives a number outside -2147483648 to "
                                "2147483647 in Main line 4: LET N = ADD N 1"});
}

// Each comparison, on numbers (shortcut) and on texts (routine), at the first test and at
// the tests that LOOP runs.
TEST_F(ShortcutRunTest, LoopsRunAsTheirComparisonSays) {
    struct Case {
        std::string test;
        std::string step;
        int passes;
    };
    // Passes traced from N = 0: "N < 5" runs at 0 to 4 (5), "N <= 5" at 0 to 5 (6), "N = 0" once,
    // "N > -3" stepping -1 at 0, -1, -2 (3), "N >= -3" adds -3 (4), and "N < 0" fails at the first
    // test (0).
    const Case cases[] = {{"N < 5", "1", 5}, {"N <= 5", "1", 6},  {"N <> 5", "1", 5},
                          {"N = 0", "1", 1}, {"N > -3", "-1", 3}, {"N >= -3", "-1", 4},
                          {"N < 0", "1", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.test);
        // The second loop compares texts, which takes the routine, and must stop after three
        // passes with S equal to 'aaa'.
        Run({"DECLARE N NUMERIC", "DECLARE P NUMERIC", "DECLARE S STRING", "DOWHILE " + c.test,
             "LET N = ADD N " + c.step, "LET P = ADD P 1", "LOOP", "DOWHILE S <> 'aaa'",
             "LET S = CONCATENATE S 'a'", "LOOP"});
        EXPECT_EQ(Number("P"), c.passes);
        EXPECT_EQ(String("S"), "aaa");
    }
}

}  // namespace
}  // namespace elq::test
