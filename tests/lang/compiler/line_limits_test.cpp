// How many words a line holds, DISPLAY's values, and expressions as operands of a function.
#include <gtest/gtest.h>

#include "lang/compiler/compiler.h"
#include "lang/lang_fixture.h"

namespace elq::test {
namespace {

using Strings = std::vector<std::string>;

// A LET of words words in all (an odd number): LET N = - 1 + 1 + ... + 1.
std::string LongLet(int words) {
    std::string line = "LET N = - 1";
    for (int count = 5; count < words; count += 2)
        line += " + 1";
    return line;
}

class LineLimitTest : public LangTest {
  protected:
    // The compile message of the line after the declarations; "" when it compiles.
    std::string Message(const std::string& line) {
        std::vector<std::string> lines = {"DECLARE N NUMERIC", "DECLARE S STRING", line};
        if (line.starts_with("IF")) lines.push_back("ENDIF");
        const lang::CompileResult result = Compile(lines);
        if (result.ok()) return "";
        return result.status.message();
    }
};

// A classic line holds 13 words; a line that uses the forms of expressions in LET, IF, ELSEIF
// or DOWHILE holds 255, so that a condition of more than three comparisons fits.
TEST_F(LineLimitTest, ThirteenWordsForClassicLinesMoreForExpressions) {
    struct Case {
        std::string line;
        std::string message;
    };
    const std::string classic = " (a line holds at most 13 words)";
    const Case cases[] = {
        {"IF Type = 1 AND (Channel = 5 OR Channel = 6) AND NOT Databyte2 = 0", ""},
        {"IF N = 1 OR N = 2 OR N = 3 OR N = 4 OR N = 5", ""},
        {"IF N = 1 THEN 1 2 3 4 5 6 7 8 9", "Unexpected extra word: 9" + classic},
        {"LET N = ADD 1 2 3 4 5 6 7 8 9 10", "Unexpected extra word: 10" + classic},
        {"DISPLAY ( 1 2 3 4 5 6 7 8 9 10 11 12 )", "Unexpected extra word: 12" + classic},
        {"INPUT N + 1 2 3 4 5 6 7 8 9 10 11", "Unexpected extra word: 11" + classic},
        {"LET N = (1 + 2) * (3 + 4) - (5 + 6) / (7 - 8)", ""},
        {"LET N = -N - N - N - N - N - N - N", ""},
        {"LET N = N MOD 3 MOD 3 MOD 3 MOD 3 MOD 3", ""},
        {LongLet(255), ""},
        {LongLet(257), "Unexpected extra word: + (a line of expressions holds at most 255 words)"},
        {"IF N = 1 AND N = 2 AND N = 3 AND N = 4 AND 1 2 3",
         "Unknown compare method: 2 ( "
         "expected =  <>  >  >=  <  or  <= )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Message(c.line), c.message);
    }
}

TEST_F(LineLimitTest, LongConditionsRunAsWritten) {
    for (const int channel : {5, 6, 7}) {
        SCOPED_TRACE(channel);
        Run({"LET Type = 1", "LET Channel = " + std::to_string(channel), "LET Databyte2 = 9",
             "IF Type = 1 AND (Channel = 5 OR Channel = 6) AND NOT Databyte2 = 0", "DISPLAY 'yes'",
             "ELSE", "DISPLAY 'no'", "ENDIF"});
        EXPECT_EQ(Output(), Strings{channel == 7 ? "no " : "yes "});
    }
    Run({"DECLARE N NUMERIC", LongLet(255), "DISPLAY N"});
    EXPECT_EQ(Output(), Strings{"124 "});
}

// DISPLAY holds eleven values; a twelfth fitted on the line and was dropped unseen.
TEST_F(LineLimitTest, DisplayNamesItsLimit) {
    EXPECT_EQ(Message("DISPLAY 1 2 3 4 5 6 7 8 9 10 11"), "");
    EXPECT_EQ(Message("DISPLAY 1 2 3 4 5 6 7 8 9 10 11 'twelve'"),
              "Unexpected extra word: 'twelve' (DISPLAY shows at most 11 values)");
}

// `MIN V + 3 127` once said "Unknown variable: +". An expression in parentheses is a parameter
// now, and a bare operator is shown the way to write it.
TEST_F(LineLimitTest, FunctionParametersInParentheses) {
    struct Case {
        std::string line;
        std::string message;
    };
    const Case cases[] = {
        {"LET N = MIN N + 3 127", "Put an expression in parentheses: MIN (N + 3) 127"},
        {"LET N = min N + 3 * N 127", "Put an expression in parentheses: min (N + 3 * N) 127"},
        {"LET N = ADD N 1 * 2 5", "Put an expression in parentheses: ADD N (1 * 2) 5"},
        {"LET N = MAX - N 0", "Put an expression in parentheses: MAX (- N) 0"},
        {"LET N = RANDOM 1 N MOD 7", "Put an expression in parentheses: RANDOM 1 (N MOD 7)"},
        {"LET N = MIN (N + 3 127", "Closing parenthesis is missing"},
        {"LET N = MIN (N + foo) 127", "Unknown variable or function: FOO"},
        {"LET N = SUBTRACT (N + 1) 2 3", "Unexpected extra word: 3"},
        {"LET N = MIN (N + 1)", "Function requires at least 2 parameters"},
        {"LET S = SUBSTRING (N + 1) 1", "First parameter must be type string: (N + 1)"},
        {"LET S = SUBSTRING (N) 1", "First parameter must be type string: (N)"},
        {"LET S = CONCATENATE S + 'a'", "Expected variable or constant of type string: +"},
        {"LET N = MIN (N = 1) 2", "A condition can't be assigned"},
        {"LET N = MIN (MIN N 9) 2", "Unknown variable or function: MIN"},
        {"LET N = MIN (N + 3) 127", ""},
        {"LET N = MAX (N) ( 3 ) (-N)", ""},
        {"LET S = SUBSTRING (S) (N + 1) (N * 2 - 1)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Message(c.line), c.message);
    }
}

TEST_F(LineLimitTest, ParenthesisedParametersRunBeforeTheFunction) {
    struct Case {
        int32_t v;
        std::string line;
        std::string shown;  // DISPLAY V S
    };
    const Case cases[] = {
        {125, "LET V = MIN (V + 3) 127", "127  "},
        {10, "LET V = MIN (V + 3) 127", "13  "},
        {4, "LET V = ADD (V * 2) (V - 1) 1 ( 10 )", "22  "},
        {-4, "LET V = MAX (-V) V", "4  "},
        {2, "LET S = SUBSTRING 'abcdef' (V * 2) (V - 1)", "2 d "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Run({"DECLARE V NUMERIC", "DECLARE S STRING", "LET V = " + std::to_string(c.v), c.line,
             "DISPLAY V S"});
        EXPECT_EQ(Output(), Strings{c.shown});
    }
    // A fault while a parameter is computed names the function's line.
    Run({"DECLARE V NUMERIC", "DECLARE Z NUMERIC", "LET V = MIN (V / Z) 1", "DISPLAY 'never'"});
    EXPECT_EQ(Output(), Strings{"***Error*** Division by zero in Main line 3: LET V = MIN (V / Z) "
                                "1"});
}

}  // namespace
}  // namespace elq::test
