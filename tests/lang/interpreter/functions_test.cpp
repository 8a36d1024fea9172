// The functions of LET: results, and the run-time errors that end Main.
#include <gtest/gtest.h>

#include "lang/compiler/compile_routines.h"
#include "lang/compiler/functions.h"
#include "lang/lang_fixture.h"

namespace elq::test {
namespace {

struct FunctionCase {
    std::string let;       // assigns N (NUMERIC) or S (STRING)
    std::string expected;  // the value, or "error: " and the run-time error's message
};

// Prints only the LET line for a case, so failures name the case by its statement.
void PrintTo(const FunctionCase& c, std::ostream* out) {
    *out << c.let;
}

class FunctionTest : public LangTest, public ::testing::WithParamInterface<FunctionCase> {};

TEST_P(FunctionTest, Computes) {
    Run({"DECLARE N NUMERIC", "DECLARE S STRING", "DECLARE X STRING", "DECLARE Big NUMERIC",
         "DECLARE Zero NUMERIC", "LET X = 'mid'", "LET Big = 2147483647", GetParam().let,
         "DISPLAY 'r' N S"});
    const std::vector<std::string> output = Output();
    if (GetParam().expected.starts_with("error: ")) {
        // substr(7) strips the leading "error: " from the expected text.
        EXPECT_EQ(output, std::vector<std::string>{"***Error*** " + GetParam().expected.substr(7) +
                                                   " in Main line 8: " + GetParam().let});
        return;
    }
    ASSERT_EQ(output.size(), 1u);
    const bool text = GetParam().let.starts_with("LET S");
    EXPECT_EQ(text ? String("S") : std::to_string(Number("N")), GetParam().expected);
}

// ADD Big -1 1 stays in range because -1 comes before +1. -2147483647 - 2 and 65536 * 32768 each
// exceed the range. DIVIDE -2147483648 -1 overflows, while the matching MODULUS gives 0.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, FunctionTest,
    ::testing::Values(
        FunctionCase{"LET N = ADD 1 2 3 4 5 6 7 8 9", "45"},
        FunctionCase{"LET N = ADD Big -1 1", "2147483647"},
        FunctionCase{"LET N = ADD Big 1",
                     "error: Overflow: ADD gives a number outside -2147483648 to 2147483647"},
        FunctionCase{"LET N = SUBTRACT 5 7", "-2"},
        FunctionCase{"LET N = SUBTRACT -2147483647 2",
                     "error: Overflow: SUBTRACT gives a number outside -2147483648 to 2147483647"},
        FunctionCase{"LET N = MULTIPLY 2 3 -4", "-24"},
        FunctionCase{"LET N = MULTIPLY 65536 32768",
                     "error: Overflow: MULTIPLY gives a number outside -2147483648 to 2147483647"},
        FunctionCase{"LET N = DIVIDE -7 2", "-3"},
        FunctionCase{"LET N = DIVIDE 7 Zero", "error: Division by zero"},
        FunctionCase{"LET N = DIVIDE -2147483648 -1",
                     "error: Overflow: DIVIDE gives a number outside -2147483648 to 2147483647"},
        FunctionCase{"LET N = MODULUS -7 2", "-1"}, FunctionCase{"LET N = MODULUS 7 -2", "1"},
        FunctionCase{"LET N = MODULUS 7 Zero", "error: Division by zero"},
        FunctionCase{"LET N = MODULUS -2147483648 -1", "0"}));

INSTANTIATE_TEST_SUITE_P(
    Text, FunctionTest,
    ::testing::Values(
        FunctionCase{"LET S = CONCATENATE 'F0 ' X ' F7'", "F0 mid F7"},
        FunctionCase{"LET S = SUBSTRING 'abcdef' 2 3", "bcd"},
        FunctionCase{"LET S = SUBSTRING 'abcdef' 5", "ef"},
        FunctionCase{"LET S = SUBSTRING 'abcdef' 10", ""},
        FunctionCase{"LET S = SUBSTRING 'abcdef' 4 100", "def"},
        FunctionCase{"LET S = SUBSTRING 'abcdef' 2 0", ""},
        FunctionCase{"LET S = SUBSTRING 'abcdef' 0", "error: SUBSTRING start below 1: 0"},
        FunctionCase{"LET S = SUBSTRING 'abcdef' 1 -1", "error: SUBSTRING length below 0: -1"},
        FunctionCase{"LET N = STRINGPOSITION 'abcabc' 'ca'", "3"},
        FunctionCase{"LET N = STRINGPOSITION 'abcabc' 'CA'", "0"},
        FunctionCase{"LET N = STRINGPOSITION 'abc' ''", "1"},
        FunctionCase{"LET N = STRINGPOSITION '' ''", "0"},
        FunctionCase{"LET N = HEXTONUM 'F0'", "240"},
        FunctionCase{"LET N = HEXTONUM '7F 00'", "127"},
        FunctionCase{"LET N = HEXTONUM 'f0'", "-1"}, FunctionCase{"LET N = HEXTONUM '7'", "-1"},
        FunctionCase{"LET S = NUMTOHEX 10", "0A "}, FunctionCase{"LET S = NUMTOHEX 300", "2C "},
        FunctionCase{"LET S = NUMTOHEX 255", "FF "}, FunctionCase{"LET S = NUMTOHEX -1", "FFFF "},
        FunctionCase{"LET S = NUMTOHEX -256", "00 "}));

// The names that the window colours are the names the compiler knows, one per code.
TEST(FunctionNames, NameEveryFunctionTheCompilerKnows) {
    // Code 0, kFnNone, has an empty name. Every code from 1 up to kFunctionCount - 1 must have a
    // name that IsFunctionName accepts.
    EXPECT_EQ(lang::FunctionName(lang::kFnNone), "");
    for (int code = 1; code < lang::kFunctionCount; ++code) {
        const std::string name(lang::FunctionName(static_cast<lang::FunctionCode>(code)));
        EXPECT_TRUE(lang::IsFunctionName(name)) << code << " " << name;
    }
}

class RandomTest : public LangTest {};

TEST_F(RandomTest, StaysWithinZeroTo999AndVaries) {
    // Low starts at 1000, above any result, so the first draw replaces it. Across 2000 draws the
    // results stay within 0 to 999 and spread over more than 900.
    Run({"DECLARE N NUMERIC", "DECLARE Low NUMERIC", "DECLARE High NUMERIC", "DECLARE I NUMERIC",
         "LET Low = 1000", "DOWHILE I < 2000", "LET N = RANDOM", "IF N < Low", "LET Low = N",
         "ENDIF", "IF N > High", "LET High = N", "ENDIF", "LET I = ADD I 1", "LOOP"});
    EXPECT_GE(Number("Low"), 0);
    EXPECT_LE(Number("High"), 999);
    EXPECT_GT(Number("High") - Number("Low"), 900);
}

}  // namespace
}  // namespace elq::test
