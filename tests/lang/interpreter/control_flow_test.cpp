// IF, DOWHILE, LABEL and GOTO at run time, and their linking at compile time.
#include <gtest/gtest.h>

#include "lang/compiler/compiler.h"
#include "lang/lang_fixture.h"

namespace elq::test {
namespace {

using Strings = std::vector<std::string>;

class ControlFlowTest : public LangTest {};

// Text comparison tells upper from lower case, since 'B' < 'a' holds. A shorter prefix sorts
// first. Declared N starts at 0 and S starts empty. A trailing THEN after the condition is
// accepted.
TEST_F(ControlFlowTest, ComparisonsOfNumbersAndTexts) {
    struct Case {
        std::string condition;
        bool expected;
    };
    const Case cases[] = {
        {"'B' < 'a'", true},    {"'ab' < 'abc'", true}, {"'abc' <> 'abc'", false},
        {"'b' >= 'abc'", true}, {"-1 < 1", true},       {"N = 0", true},
        {"N >= 1", false},      {"2 <= 2", true},       {"3 > 2", true},
        {"S = ''", true},       {"S <> 'x'", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        // Each case compiles and runs a fresh program, so N and S start from their declared empty
        // values every time.
        Run({"DECLARE N NUMERIC", "DECLARE S STRING", "IF " + c.condition + " THEN",
             "DISPLAY 'yes'", "ENDIF"});
        EXPECT_EQ(Output(), c.expected ? Strings{"yes "} : Strings{});
    }
}

TEST_F(ControlFlowTest, NestedIfBlocksMatchInnermostFirst) {
    Run({"DECLARE N NUMERIC", "LET N = 2", "IF N > 1", "IF N > 5", "DISPLAY 'big'", "ENDIF",
         "DISPLAY 'more than one'", "ENDIF", "DISPLAY 'end'"});
    EXPECT_EQ(Output(), (Strings{"more than one ", "end "}));
    // Instruction indexes follow the lines from 0. The IF at 2 links to its ENDIF at 7, the IF at
    // 3 links to 5, and the ENDIF at 7 links back to 2.
    const lang::InstructionList& code = interpreter.Program().code;
    EXPECT_EQ(code[2].Link, 7);  // outer IF to outer ENDIF
    EXPECT_EQ(code[3].Link, 5);
    EXPECT_EQ(code[7].Link, 2);
}

TEST_F(ControlFlowTest, DoWhileLoopsAndAnIfMayCrossIt) {
    // On the first pass N is 1. The IF fails and jumps to the ENDIF after LOOP, so Main ends with
    // N at 1 and nothing is displayed.
    Run({"DECLARE N NUMERIC", "DOWHILE N < 3", "LET N = ADD N 1", "IF N = 2", "LOOP",
         "DISPLAY 'after' N", "ENDIF"});
    // When N is 2 the IF skips to the ENDIF past the LOOP and Main ends.
    EXPECT_EQ(Output(), (Strings{}));
    EXPECT_EQ(Number("N"), 1);
    Run({"DECLARE N NUMERIC", "DOWHILE N < 3", "LET N = ADD N 1", "LOOP", "DISPLAY N"});
    EXPECT_EQ(Output(), (Strings{"3 "}));
}

TEST_F(ControlFlowTest, GotoJumpsToTheFirstLabelOfThatName) {
    // Label names match regardless of case, and GOTO takes the first matching label, the one at
    // index 3. The loop counts N to 3, then falls through to the second "skip" label.
    Run({"DECLARE N NUMERIC", "GOTO skip", "DISPLAY 'not shown'", "label SKIP", "LET N = ADD N 1",
         "IF N < 3", "GOTO Skip", "ENDIF", "LABEL skip", "DISPLAY N"});
    EXPECT_EQ(Output(), (Strings{"3 "}));
}

TEST_F(ControlFlowTest, GotoReachesLabelsOfItsOwnAndEarlierSections) {
    lang::SectionTexts texts;
    texts[0] = Lines({"LABEL top", "GOTO top"});
    texts[1] = Lines({"GOTO top", "LABEL inner"});
    lang::CompiledProgram program;
    // Both GOTO top instructions, the one in section 0 and the one in section 1, link to index 1.
    // A GOTO in section 0 cannot find a label that first appears in section 1.
    const lang::CompileResult result = lang::CompileSections(texts, true, program);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(program.code[2].Link, 1);
    EXPECT_EQ(program.code[4].Link, 1);
    texts[0] = "GOTO inner";
    EXPECT_EQ(lang::CompileSections(texts, true, program).status.message(),
              "Goto label not found: inner");
}

TEST_F(ControlFlowTest, DeclarationsCountWhereverTheyStand) {
    // The DECLARE inside the IF never runs, yet Hidden still exists with 3 elements, so Hidden@3
    // can be set and read.
    Run({"IF 1 = 2", "DECLARE Hidden NUMERIC 3", "ENDIF", "LET Hidden@3 = 4", "DISPLAY Hidden@3"});
    EXPECT_EQ(Output(), (Strings{"4 "}));
}

}  // namespace
}  // namespace elq::test
