// The words beyond the classic language: expressions, compound conditions, ELSE and ELSEIF,
// subroutines, MIN/MAX, RANDOM's bounds and RANDOMIZE, the chain functions, and tabs.
#include <gtest/gtest.h>

#include "lang/compiler/format_section.h"
#include "lang/lang_fixture.h"

namespace elq::test {
namespace {

using Strings = std::vector<std::string>;

const Strings kDeclarations = {"DECLARE A NUMERIC", "DECLARE B NUMERIC", "DECLARE N NUMERIC",
                               "DECLARE S STRING", "DECLARE Arr NUMERIC 4"};

class ExtensionsTest : public LangTest {
  protected:
    // Runs the lines after the declarations and A = 7, B = -3, Arr@2 = 5, S = 'abc'.
    Strings RunWithValues(const Strings& lines) {
        // The program is the five declarations, then the four LETs, then the caller's lines. A
        // compile failure is reported with its message, but the run still goes ahead.
        Strings program = kDeclarations;
        for (const char* line : {"LET A = 7", "LET B = -3", "LET Arr@2 = 5", "LET S = 'abc'"})
            program.push_back(line);
        program.insert(program.end(), lines.begin(), lines.end());
        const lang::CompileResult result = Compile(program);
        EXPECT_TRUE(result.ok()) << result.status.message();
        interpreter.Run();
        return Output();
    }
    // The console lines but the error line of a failed run.
    Strings Displayed() const {
        // Drops every line starting with the error prefix, leaving only what DISPLAY printed
        // before a run stopped.
        Strings lines;
        for (const std::string& line : Output()) {
            if (!line.starts_with(lang::kErrorPrefix)) lines.push_back(line);
        }
        return lines;
    }
    std::string RunError() const {
        // Gives the message of the last run's error, or an empty string when the run ended without
        // one.
        const auto& fault = interpreter.LastRunError();
        return fault ? fault->status.message() : "";
    }
};

TEST_F(ExtensionsTest, ExpressionsFollowPrecedenceAndTheRulesOfTheFunctions) {
    struct Case {
        std::string expression;
        std::string value;
    };
    // Division truncates toward zero, and MOD takes the sign of the left operand: -7 MOD 2 is -1
    // and 7 MOD -2 is 1. Operators of equal rank go left to right. So A * B MOD 4 is -21 MOD 4 =
    // -1, and 2147483647 - 1 + 1 never overflows. (Arr@2 + 12) * 2 - A / 3 is 34 - 2 = 32. (B -
    // 1000) MOD 1000 is -1003 MOD 1000 = -3.
    const Case cases[] = {
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"( 1 + 2 ) * 3", "9"},
        {"10 - 4 - 3", "3"},
        {"100 / 10 / 5", "2"},
        {"-7 / 2", "-3"},
        {"-7 MOD 2", "-1"},
        {"7 mod -2", "1"},
        {"-A + 1", "-6"},
        {"- A * 2", "-14"},
        {"-(A + B)", "-4"},
        {"(Arr@2 + 12) * 2 - A / 3", "32"},
        {"A * B MOD 4", "-1"},
        {"2147483647 - 1 + 1", "2147483647"},
        {"(A)", "7"},
        // Divisions by literals run as multiplications: the extremes and both signs.
        {"2147483647 / 7", "306783378"},
        {"2147483647 MOD 7", "1"},
        {"(-2147483647 - 1) / 2", "-1073741824"},
        {"(-2147483647 - 1) MOD 3", "-2"},
        {"(-2147483647 - 1) / 2147483647", "-1"},
        {"(-2147483647 - 1) MOD 2147483647", "-1"},
        {"2147483646 / 2147483647", "0"},
        {"B / 2 + A / 1000", "-1"},
        {"(B - 1000) MOD 1000", "-3"},
        {"(A * 143) / 1001", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(RunWithValues({"LET N = " + c.expression, "DISPLAY N"}), Strings{c.value + " "});
    }
}

TEST_F(ExtensionsTest, ExpressionFaultsAreTheFunctionsRunTimeErrors) {
    struct Case {
        std::string expression;
        std::string error;
    };
    // N is set to 100 first, so Arr@N indexes 100. The sum 2147483647 + 7 overflows before the - 7
    // is reached. B + 3 is 0.
    const Case cases[] = {
        {"2147483647 + A - 7", "Overflow: + gives a number outside -2147483648 to 2147483647"},
        {"A * 1000000 * 1000", "Overflow: * gives a number outside -2147483648 to 2147483647"},
        {"-(-2147483647 - 1)", "Overflow: - gives a number outside -2147483648 to 2147483647"},
        {"A / (B + 3)", "Division by zero"},
        {"A MOD (B + 3) + 1", "Division by zero"},
        {"Arr@N + 1", "Index 100 is outside Arr (1 to 4)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        // The DISPLAY after the failing LET never prints, so a run-time error ends the run at that
        // line.
        RunWithValues({"LET N = 100", "LET N = " + c.expression, "DISPLAY 'after'"});
        EXPECT_EQ(Displayed(), Strings{});
        EXPECT_EQ(RunError(), c.error);
    }
}

TEST_F(ExtensionsTest, ConditionsJoinWithAndOrNotAndParentheses) {
    struct Case {
        std::string condition;
        bool holds;
    };
    // With A 7, B -3 and N 0, A + 1 > B * -2 is 8 > 6. A trailing THEN is accepted here as well.
    const Case cases[] = {
        {"A = 7 AND B = -3", true},
        {"A = 7 AND B = 3", false},
        {"A = 1 OR B = -3", true},
        {"A = 1 OR B = 3", false},
        {"NOT A = 7", false},
        {"NOT (A = 1) AND NOT B > 0", true},
        // AND binds tighter than OR.
        {"A = 7 OR A = 1 AND B = 3", true},
        {"(A = 7 OR A = 1) AND B = 3", false},
        {"A + 1 > B * -2 THEN", true},
        {"(A + 1) * 2 = 16", true},
        {"S = 'abc' AND A > Arr@2", true},
        {"S < 'abd' and not S = 'x' or A = 0", true},
        // Evaluation stops when the result is known: no division by zero here.
        {"N <> 0 AND 10 / N > 1", false},
        {"N = 0 OR 10 / N > 1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        EXPECT_EQ(RunWithValues({"IF " + c.condition, "DISPLAY 'yes'", "ENDIF"}),
                  c.holds ? Strings{"yes "} : Strings{});
        EXPECT_EQ(RunError(), "");
        // The same condition also heads a DOWHILE. Its body leaves through GOTO out, so a true
        // condition prints exactly once.
        EXPECT_EQ(RunWithValues({"DOWHILE " + c.condition, "DISPLAY 'once'", "GOTO out", "LOOP",
                                 "LABEL out"}),
                  c.holds ? Strings{"once "} : Strings{});
    }
}

TEST_F(ExtensionsTest, ElseAndElseIfRunExactlyOneBranch) {
    const Strings chain = {"IF N < 0",      "DISPLAY 'negative'", "ELSEIF N = 0", "DISPLAY 'zero'",
                           "ELSEIF N < 10", "DISPLAY 'small'",    "ELSE",         "DISPLAY 'large'",
                           "ENDIF",         "DISPLAY 'after'"};
    // Each value reaches a different branch of the ELSEIF chain, and 'after' always follows.
    const std::pair<int, std::string> cases[] = {
        {-5, "negative "}, {0, "zero "}, {3, "small "}, {50, "large "}};
    for (const auto& [value, branch] : cases) {
        Strings lines = {"LET N = " + std::to_string(value)};
        lines.insert(lines.end(), chain.begin(), chain.end());
        EXPECT_EQ(RunWithValues(lines), (Strings{branch, "after "}));
    }
    // Nested IFs inside branches, and an IF with ELSE only.
    EXPECT_EQ(RunWithValues({"IF A = 7", "IF B = 0", "DISPLAY 'no'", "ELSE", "DISPLAY 'inner'",
                             "ENDIF", "ELSE", "DISPLAY 'outer'", "ENDIF"}),
              Strings{"inner "});
}

TEST_F(ExtensionsTest, SubroutinesAreSkippedCalledNestedAndLeftEarly) {
    // SUB blocks are skipped when control reaches them in order. Starting from N = 3, the first
    // CALL doubles N to 6 and calls Inner. The second doubles it to 12 and returns early, and the
    // third doubles it to 24. Names in CALL match regardless of case.
    EXPECT_EQ(
        RunWithValues({"DISPLAY 'start'", "SUB Twice", "LET N = N * 2", "IF N > 10", "RETURN",
                       "ENDIF", "CALL Inner", "ENDSUB", "SUB Inner", "DISPLAY 'inner' N", "ENDSUB",
                       "LET N = 3", "CALL twice", "CALL TWICE", "CALL Twice", "DISPLAY N"}),
        (Strings{"start ", "inner 6 ", "24 "}));
}

TEST_F(ExtensionsTest, ThousandNestedCallsRunAndOneMoreFails) {
    // Main's CALL plus the nested calls make N nesting levels. A = 1000 reaches 1000 levels, while
    // 1001 ends the run with the nesting error and prints nothing.
    const Strings program = {"SUB Deeper", "LET N = N + 1", "IF N < A",    "CALL Deeper",
                             "ENDIF",      "ENDSUB",        "CALL Deeper", "DISPLAY N"};
    Strings lines = {"LET A = 1000"};
    lines.insert(lines.end(), program.begin(), program.end());
    EXPECT_EQ(RunWithValues(lines), Strings{"1000 "});
    lines[0] = "LET A = 1001";
    RunWithValues(lines);
    EXPECT_EQ(Displayed(), Strings{});
    EXPECT_EQ(RunError(), "Too many nested CALLs");
}

TEST_F(ExtensionsTest, MinMaxAndRandomBounds) {
    // MIN 7 127 is 7, and MAX -3 0 5 is 5.
    EXPECT_EQ(RunWithValues({"LET N = MIN A 127", "LET A = MAX B 0 Arr@2", "DISPLAY N A"}),
              Strings{"7 5 "});
    // Over 500 draws, RANDOM -2 3 reaches both of its bounds, so both are included. A lower bound
    // above the upper bound is a run-time error naming the call.
    RunWithValues({"LET A = 1000", "LET B = 0", "DOWHILE N < 500", "LET N = N + 1",
                   "LET Arr@1 = RANDOM -2 3", "LET A = MIN A Arr@1", "LET B = MAX B Arr@1",
                   "LOOP"});
    EXPECT_EQ(Number("A"), -2);
    EXPECT_EQ(Number("B"), 3);
    RunWithValues({"LET N = RANDOM 3 2", "DISPLAY N"});
    EXPECT_EQ(Displayed(), Strings{});
    EXPECT_NE(RunError().find("RANDOM 3 2"), std::string::npos);
}

TEST_F(ExtensionsTest, RandomizeMakesTheSequenceRepeatable) {
    // RANDOMIZE A seeds with 7. The same seed repeats the same draws, and seed 8 changes them.
    const Strings lines = {"RANDOMIZE A", "LET N = RANDOM", "LET B = RANDOM 1 1000000",
                           "DISPLAY N B"};
    const Strings first = RunWithValues(lines);
    EXPECT_EQ(RunWithValues(lines), first);
    Strings other = lines;
    other[0] = "RANDOMIZE 8";
    EXPECT_NE(RunWithValues(other), first);
}

TEST_F(ExtensionsTest, NewFunctionNamesGiveWayToVariables) {
    // Min is a declared variable, so min reads it instead of calling the function.
    Run({"DECLARE Min NUMERIC", "DECLARE N NUMERIC", "LET Min = 4", "LET N = min", "DISPLAY N"});
    EXPECT_EQ(Output(), Strings{"4 "});
}

TEST_F(ExtensionsTest, TextIsTheVariableAloneAndTheFunctionBeforeAnOperand) {
    // NOTENAME with no operand reads the declared variable, while TEXT followed by an operand
    // converts it.
    Run({"DECLARE NoteName NUMERIC", "DECLARE N NUMERIC", "DECLARE S STRING", "LET NoteName = 3",
         "LET N = NOTENAME", "LET Text = 'x'", "LET S = Text", "DISPLAY N S", "LET S = TEXT N",
         "DISPLAY S"});
    EXPECT_EQ(Output(), (Strings{"3 x ", "3 "}));
}

TEST_F(ExtensionsTest, ChainEndAndTrackCountReadChainChain) {
    const std::string none;
    store.InsertAfter(2, store.Last(2), 0, 144, 60, 100, none, 0, 1, false);
    store.InsertAfter(2, store.Last(2), 960, 128, 60, 0, none, 0, 3, false);
    store.InsertAfter(2, store.Last(2), 1920, 176, 7, 100, none, 0, 2, false);
    // Chain 2's last event is at 1920, and its three events have track numbers 1, 3 and 2. Chain 3
    // holds no events, so both values read 0.
    Run({"DECLARE E NUMERIC", "DECLARE T NUMERIC", "LET Chain = 2", "LET E = CHAINEND",
         "LET T = TRACKCOUNT", "DISPLAY E T", "LET Chain = 3", "LET E = CHAINEND",
         "LET T = TRACKCOUNT", "DISPLAY E T"});
    EXPECT_EQ(Output(), (Strings{"1920 3 ", "0 0 "}));
}

TEST_F(ExtensionsTest, ChainEndIsTheKeptEndOfTrackTime) {
    const std::string none;
    store.InsertAfter(4, store.Last(4), 100, 144, 60, 100, none, 0, 1, false);
    // CHAINEND gives this kept end of 3840 rather than the last event's tick of 100.
    store.Header(4).EndTicks = 3840;  // a file's trailing bars after its last event
    Run({"DECLARE E NUMERIC", "LET Chain = 4", "LET E = CHAINEND", "DISPLAY E"});
    EXPECT_EQ(Output(), Strings{"3840 "});
}

TEST_F(ExtensionsTest, FileTypeAndDivisionSetTheFormatChainChainIsSavedIn) {
    const std::string none;
    store.InsertAfter(2, store.Last(2), 480, 144, 60, 100, none, 0, 1, false);
    // Switching to chain 3 and back shows that the values stay in chain 2's header. The header is
    // marked as changed, and event ticks are not rescaled.
    Run({"LET Chain = 2", "LET FileType = 1", "LET Division = 960", "LET Chain = 3",
         "LET Chain = 2", "DISPLAY FileType Division"});
    EXPECT_EQ(Output(), Strings{"1 960 "});
    EXPECT_EQ(store.Header(2).FileType, 1);
    EXPECT_EQ(store.Header(2).Division, 960);
    EXPECT_TRUE(store.Header(2).Changed);
    EXPECT_EQ(store.Event(store.First(2)).Ticks, 480);  // ticks stay
    // Each value is refused at run time, and the Division of 960 is left as it was.
    for (const char* bad : {"LET FileType = 2", "LET Division = 0", "LET Division = 32768"}) {
        SCOPED_TRACE(bad);
        Run({"LET Chain = 2", bad, "DISPLAY 'after'"});
        EXPECT_EQ(Displayed(), Strings{});
        EXPECT_NE(RunError(), "");
    }
    EXPECT_EQ(store.Header(2).Division, 960);
}

TEST_F(ExtensionsTest, TabsCountAsSpacesOutsideQuotes) {
    // The tab inside the quotes is kept in the output, while tabs elsewhere separate words like
    // spaces.
    Run({"DECLARE\tN NUMERIC", "\tLET N =\t2", "\tIF\tN = 2", "\t\tDISPLAY\t'a\tb' N", "\tENDIF"});
    EXPECT_EQ(Output(), Strings{"a\tb 2 "});
}

TEST(FormatSectionTest, ElseAndSubIndentLikeBlocks) {
    // Each block level indents two spaces. ELSEIF, ELSE and ENDIF line up with their IF, and a
    // leading tab is replaced by the indent.
    EXPECT_EQ(lang::FormatSection(Lines(
                  {"SUB X", "IF A = 1", "\tLET A = 2", "ELSEIF A = 2", "ELSE", "ENDIF", "ENDSUB"})),
              Lines({"SUB X", "  IF A = 1", "    LET A = 2", "  ELSEIF A = 2", "  ELSE", "  ENDIF",
                     "ENDSUB"}));
}

}  // namespace
}  // namespace elq::test
