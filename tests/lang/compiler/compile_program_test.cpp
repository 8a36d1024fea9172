// The compile driver: the instruction table of a small program, section starts, re-indented
// texts, and where errors are reported.
#include <gtest/gtest.h>

#include "lang/compiler/compiler.h"
#include "lang/lang_fixture.h"

namespace elq::test {
namespace {

using lang::CompiledProgram;
using lang::CompileResult;
using lang::CompileSections;
using lang::Op;
using lang::SectionTexts;

// Passes the texts and the folders flag straight to CompileSections with the flag first, so most
// tests can leave the flag at true.
CompileResult CompileTexts(const SectionTexts& texts, CompiledProgram& program,
                           bool folders = true) {
    return CompileSections(texts, folders, program);
}

// The six source lines become five statements plus a SectionEnd; DECLARE itself adds no
// instruction.
TEST(CompileProgramTest, ExampleProgramGivesTheDocumentedTable) {
    SectionTexts texts;
    texts[0] = Lines({"DECLARE N NUMERIC", "LET N = 1", "DOWHILE N <= 3", "DISPLAY 'n=' N",
                      "LET N = ADD N 1", "LOOP"});
    CompiledProgram program;
    // The instruction list and the variable table are both read from index 1 below.
    ASSERT_TRUE(CompileTexts(texts, program).ok());
    const lang::InstructionList& code = program.code;
    ASSERT_EQ(code.Count(), 10);
    // Main runs from 1 to its SectionEnd at 6, and each of the four empty sections holds only a
    // SectionEnd, at 7, 8, 9 and 10.
    EXPECT_EQ(program.SectionStart, (lang::SectionStarts{1, 7, 8, 9, 10}));

    struct Row {
        Op op;
        int16_t function;
        int32_t op1, op2, op3, link;
    };
    // Declared variables and constants follow the system variables.
    constexpr int32_t n = lang::kSystemVariableCount + 1, one = n + 1, three = n + 2, text = n + 3,
                      step = n + 4;
    // DoWhile links forward to the Loop at 5 and Loop links back to 2; the ADD form of LET has
    // function code 1 with N and the step constant as operands.
    const Row rows[] = {
        {Op::kLet, 0, n, one, 0, 0},      {Op::kDoWhile, 0, n, three, 0, 5},
        {Op::kDisplay, 0, text, n, 0, 0}, {Op::kLet, 1, n, n, step, 0},
        {Op::kLoop, 0, 0, 0, 0, 2},       {Op::kSectionEnd, 0, 0, 0, 0, 0},
    };
    // The rows start at 0 and the code starts at 1, hence i - 1.
    for (int i = 1; i <= 6; ++i) {
        const Row& row = rows[i - 1];
        SCOPED_TRACE(i);
        EXPECT_EQ(code[i].Opcode, row.op);
        EXPECT_EQ(code[i].FunctionCode, row.function);
        EXPECT_EQ(code[i].OperandSlot[1], row.op1);
        EXPECT_EQ(code[i].OperandSlot[2], row.op2);
        EXPECT_EQ(code[i].OperandSlot[3], row.op3);
        EXPECT_EQ(code[i].Link, row.link);
    }
    // The comparison is kept as text on the DoWhile; it is not stored as an operand slot.
    EXPECT_EQ(code[2].CompareOperator, "<=");
    for (int i = 7; i <= 10; ++i)
        EXPECT_EQ(code[i].Opcode, Op::kSectionEnd);
    EXPECT_EQ(program.vars[n].Name, "N");
    // The literal 1 in LET N = 1 and the 1 in ADD N 1 get separate slots, one and step, with the
    // same value.
    EXPECT_EQ(program.vars[one].NumberValue, 1);
    EXPECT_EQ(program.vars[three].NumberValue, 3);
    EXPECT_EQ(program.vars[text].StringValue, "n=");
    EXPECT_EQ(program.vars[step].NumberValue, 1);
    // The count equals the index of the last constant, so slots are counted from 1 and nothing
    // follows the step constant.
    EXPECT_EQ(program.vars.Count(), step);
}

class RunExampleTest : public LangTest {};

TEST_F(RunExampleTest, ExampleProgramDisplaysThreeLines) {
    Run({"DECLARE N NUMERIC", "LET N = 1", "DOWHILE N <= 3", "DISPLAY 'n=' N", "LET N = ADD N 1",
         "LOOP"});
    // DISPLAY writes each value followed by a space, so 'n=' N shows as "n= 1 ".
    EXPECT_EQ(console().Text(), Lines({lang::kCompilingLine, lang::kRunningLine, "n= 1 ", "n= 2 ",
                                       "n= 3 ", lang::kFinishedLine, ""}));
}

TEST_F(RunExampleTest, EmptyProgramIsFiveSectionEndsAndRuns) {
    Run({});
    // With no statements, each of the five sections holds only its SectionEnd.
    EXPECT_EQ(interpreter.Program().code.Count(), 5);
    EXPECT_EQ(console().Text(),
              Lines({lang::kCompilingLine, lang::kRunningLine, lang::kFinishedLine, ""}));
}

TEST_F(RunExampleTest, StopEndsAnEndlessLoop) {
    // The host hook runs on each yield of the running loop, and the fifth yield requests the stop.
    host.onYield = [&] {
        if (host.yields == 5) interpreter.Stop();
    };
    Run({"DECLARE N NUMERIC", "DOWHILE 1 = 1", "LET N = ADD N 1", "LOOP"});
    EXPECT_EQ(Output(), (std::vector<std::string>{lang::kStoppedLine}));
    // A positive N shows the loop body ran before the stop took effect.
    EXPECT_GT(Number("N"), 0);
    EXPECT_FALSE(interpreter.IsRunning());
}

}  // namespace
}  // namespace elq::test
