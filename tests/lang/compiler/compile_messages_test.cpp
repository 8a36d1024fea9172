// Compile errors: each faulty line after a few declarations, and the message it gives.
#include <gtest/gtest.h>

#include "lang/compiler/compiler.h"
#include "lang/lang_fixture.h"

namespace elq::test {
namespace {

// One case for CompileMessageTest: a single source line, and the exact status message the compile
// must fail with.
struct MessageCase {
    std::string line;
    std::string message;
};

// gtest uses this to name a failing parameter by its source line alone.
void PrintTo(const MessageCase& c, std::ostream* out) {
    *out << c.line;
}

// Declares a numeric N, a string S and a numeric Arr of four elements, so case lines can refer to
// existing variables of each type. A case that declares one of these names again, such as "DECLARE
// X N NUMERIC", fails as a duplicate.
const std::vector<std::string> kPrelude = {"DECLARE N NUMERIC", "DECLARE S STRING",
                                           "DECLARE Arr NUMERIC 4"};

class CompileMessageTest : public ::testing::TestWithParam<MessageCase> {};

// The case line is put last in section 0, after kPrelude. The compile runs with folders selected
// (true), so FOREACHFILE lines fail only for their own reasons.
TEST_P(CompileMessageTest, LineGivesMessage) {
    std::vector<std::string> lines = kPrelude;
    lines.push_back(GetParam().line);
    lang::SectionTexts texts;
    texts[0] = Lines(lines);
    lang::CompiledProgram program;
    const lang::CompileResult result = lang::CompileSections(texts, true, program);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.status.message(), GetParam().message);
    // Every case here must fail in the section it was put in and point at a line.
    EXPECT_EQ(result.error.section, 0);
    ASSERT_TRUE(result.error.hasLine);
    // The offset and length index the formatted text of section 0, not the input. The selection
    // must equal the case line as written, tabs included, so the formatter keeps these unindented
    // lines exactly as given.
    const std::string& text = result.formatted[0];
    EXPECT_EQ(text.substr(result.error.offset, result.error.length), GetParam().line);
}

// A line holds at most 13 words. In "LET N = ADD 1 2 … 10", the words LET, N, =, ADD and 1 to 9
// make 13, so 10 is the first extra word. Tabs separate words as spaces do, so "LET\tN\t=" gives
// the same message as "LET N =".
INSTANTIATE_TEST_SUITE_P(
    FrontEnd, CompileMessageTest,
    ::testing::Values(MessageCase{"DISPLAY 'abc", "End quote (') is missing: 'abc"},
                      MessageCase{"LET N = ADD 1 2 3 4 5 6 7 8 9 10",
                                  "Unexpected extra word: 10 (a line holds at most 13 words)"},
                      MessageCase{"FOO 1", "Unknown instruction: FOO"},
                      MessageCase{"X", "Unknown instruction: X"},
                      MessageCase{"LET\tN\t=",
                                  "Missing constant, variable or function to assign to N"},
                      MessageCase{"SETNEXTEVENT now", "Unexpected extra word: now"},
                      MessageCase{"STOPSTANDBY x", "Unexpected extra word: x"}));

// Names are compared without regard to case, so n clashes with N. Ticks, Pointer, Text and Chain
// are names that already exist. Some messages upper-case the word they quote, as in FOO, TEXT and
// 0X10, while others keep it as written, and the expected texts match that exactly. Neither 0x10
// nor -0 is accepted as a numeric constant, and "LET N" with no = quotes an empty word after
// "instead of ".
INSTANTIATE_TEST_SUITE_P(
    DeclareAndLet, CompileMessageTest,
    ::testing::Values(
        MessageCase{"DECLARE", "Variablename not specified"},
        MessageCase{"DECLARE Ticks NUMERIC", "Variablename already exists: Ticks"},
        MessageCase{"DECLARE n STRING", "Variablename already exists: n"},
        MessageCase{"DECLARE X", "Variabletype not specified"},
        MessageCase{"DECLARE X text", "Unknown variabletype: TEXT"},
        MessageCase{"LET pointer = 1",
                    "You can't assign a value to Pointer this way, use instruction SetEvent"},
        MessageCase{"LET foo = 1", "Unknown variablename: FOO"},
        MessageCase{"LET N == 1", "Expected = instead of =="},
        MessageCase{"LET N", "Expected = instead of "},
        MessageCase{"LET N =", "Missing constant, variable or function to assign to N"},
        MessageCase{"LET N = '", "End quote (') missing: '"},
        MessageCase{"LET N = 0x10", "Unknown variable or function: 0X10"},
        MessageCase{"LET N = -0", "Unknown variable or function: -0"},
        MessageCase{"LET N = 1 2", "Unexpected extra word: 2"},
        MessageCase{"LET N = S 2", "Unexpected extra word: 2"},
        MessageCase{"LET Text = 5", "Can't assign a numeric value to a string variable"},
        MessageCase{"LET S = N", "Can't assign a numeric value to a string variable"},
        MessageCase{"LET N = S", "Can't assign a string value to a numeric variable"},
        MessageCase{"LET Chain = 'a'", "Can't Let a string value to a numeric variable"}));

// Several names, a count and initial values; any other word is an error.
INSTANTIATE_TEST_SUITE_P(
    DeclareLists, CompileMessageTest,
    ::testing::Values(MessageCase{"DECLARE X NUMERIC 4 = 1 2 3", "3 initial values for 4 elements"},
                      MessageCase{"DECLARE X Y NUMERIC 2 = 1 2", "2 initial values for 4 elements"},
                      MessageCase{"DECLARE X NUMERIC =", "0 initial values for 1 element"},
                      MessageCase{"DECLARE X NUMERIC = 1 2", "2 initial values for 1 element"},
                      MessageCase{"DECLARE X NUMERIC = 'a'", "Not a whole number: 'a'"},
                      MessageCase{"DECLARE X NUMERIC 2 = 1 1.5", "Not a whole number: 1.5"},
                      MessageCase{"DECLARE X NUMERIC = 12abc", "Not a whole number: 12abc"},
                      MessageCase{"DECLARE X NUMERIC = 2147483648",
                                  "Initial value outside -2147483648 to 2147483647: 2147483648"},
                      MessageCase{"DECLARE X STRING 2 = 'a' b", "Not a quoted text: b"},
                      MessageCase{"DECLARE X NUMERIC words after", "Unexpected extra word: words"},
                      MessageCase{"DECLARE X NUMERIC 4 4", "Unexpected extra word: 4"},
                      MessageCase{"DECLARE X N NUMERIC", "Variablename already exists: N"},
                      MessageCase{"DECLARE X Y X NUMERIC", "Variablename already exists: X"},
                      MessageCase{"DECLARE X Not NUMERIC", "Reserved word: Not"},
                      MessageCase{"DECLARE X 8 NUMERIC", "Not a variable name: 8"},
                      MessageCase{"DECLARE X Y", "Unknown variabletype: Y"}));

// Each function has one result type, and assigning it to a variable of the other type fails before
// its parameters are read. The cases fix the parameter counts: ADD and CONCATENATE take at least
// 2, SUBTRACT and STRINGPOSITION exactly 2, HEXTONUM and NUMTOHEX 1, and SUBSTRING 2 or 3. In "ADD
// foo 5 bar" the message names bar rather than the earlier foo, and these cases fix which
// parameter gets reported.
INSTANTIATE_TEST_SUITE_P(
    Functions, CompileMessageTest,
    ::testing::Values(
        MessageCase{"LET S = ADD 1 2", "Can't use Add function with string variable S"},
        MessageCase{"LET S = subtract 1 2", "Can't use Subtract function with string variable S"},
        MessageCase{"LET S = MULTIPLY 1 2", "Can't use Multiply function with string variable S"},
        MessageCase{"LET S = DIVIDE 1 2", "Can't use Divide function with string variable S"},
        MessageCase{"LET S = MODULUS 1 2", "Can't use Modulus function with string variable S"},
        MessageCase{"LET S = RANDOM", "Can't use Random function with string variable S"},
        MessageCase{"LET S = STRINGPOSITION 'a' 'b'",
                    "Can't use Stringposition function with string variable S"},
        MessageCase{"LET S = HEXTONUM 'a'", "Can't use HexToNum function with string variable S"},
        MessageCase{"LET N = CONCATENATE 'a' 'b'",
                    "Can't use Concatenate function with numeric variable N"},
        MessageCase{"LET N = SUBSTRING 'a' 1",
                    "Can't use Substring function with numeric variable N"},
        MessageCase{"LET N = NUMTOHEX 1", "Can't use NumToHex function with numeric variable N"},
        MessageCase{"LET N = ADD 5", "Function requires at least 2 parameters"},
        MessageCase{"LET N = ADD 5 S", "Variable is not numeric: S"},
        MessageCase{"LET N = ADD 5 'x'", "Expected numeric variable or constant: 'x'"},
        MessageCase{"LET N = ADD foo 5 bar", "Unknown variable: bar"},
        MessageCase{"LET N = ADD foo 5 S", "Variable is not numeric: S"},
        MessageCase{"LET N = SUBTRACT 5", "Function requires 2 parameters"},
        MessageCase{"LET N = SUBTRACT 5 6 7", "Unexpected extra word: 7"},
        MessageCase{"LET N = DIVIDE 5 6 S", "Unexpected extra word: S"},
        MessageCase{"LET S = CONCATENATE 'a'", "Function requires at least 2 parameters"},
        MessageCase{"LET S = CONCATENATE 'a' N", "Variable is not type string: N"},
        MessageCase{"LET S = CONCATENATE 'a' b", "Expected variable or constant of type string: b"},
        MessageCase{"LET S = CONCATENATE 'a' ' 'b", "End quote (') is missing: ' 'b"},
        MessageCase{"LET N = STRINGPOSITION 'a'", "Function requires 2 parameters"},
        MessageCase{"LET N = STRINGPOSITION 'a' 'b' 'c'", "Unexpected extra word: 'c'"},
        MessageCase{"LET N = HEXTONUM", "Function requires a parameters"},
        MessageCase{"LET N = HEXTONUM 'a' 'b'", "Unexpected extra word: 'b'"},
        MessageCase{"LET N = HEXTONUM N", "Variable must be of type string: N"},
        MessageCase{"LET N = HEXTONUM F0", "Expected string variable or constant: F0"},
        MessageCase{"LET S = NUMTOHEX", "Function requires a parameters"},
        MessageCase{"LET S = NUMTOHEX S", "Variable must be of type numeric: S"},
        MessageCase{"LET S = NUMTOHEX 'a'", "Expected numeric variable or constant: 'a'"},
        MessageCase{"LET S = NUMTOHEX x", "Unknown variable: x"},
        MessageCase{"LET S = SUBSTRING 'abc'", "Function requires at least 2 parameters"},
        MessageCase{"LET S = SUBSTRING 'abc' 1 2 3", "Unexpected extra word: 3"},
        MessageCase{"LET S = SUBSTRING N 1", "First parameter must be type string: N"},
        MessageCase{"LET S = SUBSTRING abc 1", "First parameter must be type string: abc"},
        MessageCase{"LET S = SUBSTRING 'abc' S", "second and third parameter must be numeric: S"},
        MessageCase{"LET S = SUBSTRING 'abc' 1 'x'",
                    "second and third parameter must be numeric: 'x'"},
        MessageCase{"LET S = SUBSTRING 'abc' one", "Unknown variable: one"},
        MessageCase{"LET N = RANDOM 5", "Unexpected extra word: 5"}));

// The last three cases leave a block open. Because the case line is the last line of the section,
// the missing-closer error selects the opener line itself. The compare-method message lists the
// six operators that are accepted.
INSTANTIATE_TEST_SUITE_P(
    ControlFlowAndConsole, CompileMessageTest,
    ::testing::Values(
        MessageCase{"IF", "Instruction incomplete"}, MessageCase{"IF N", "Instruction incomplete"},
        MessageCase{"DOWHILE N <", "Instruction incomplete"},
        MessageCase{"IF foo = 1", "Unknown variable or function: foo"},
        MessageCase{"IF N = '", "End quote (') missing: '"},
        MessageCase{"IF N => 1", "Unknown compare method: => ( expected =  <>  >  >=  <  or  <= )"},
        MessageCase{"IF N = bar", "Unknown variable or function: bar"},
        MessageCase{"IF N = 'a'", "Can't compare type string with type numeric"},
        MessageCase{"ENDIF", "Preceding If is missing"},
        MessageCase{"ENDIF x", "Unexpected extra word: x"},
        MessageCase{"LOOP", "Preceding DoWhile is missing"},
        MessageCase{"NEXTFILE", "Preceding ForEachFile is missing"},
        MessageCase{"NEXTFILE x", "Unexpected extra word: x"},
        MessageCase{"FOREACHFILE now", "Unexpected extra wordnow"},
        MessageCase{"LABEL", "Missing label name"}, MessageCase{"GOTO", "Missing label name"},
        MessageCase{"GOTO a b", "Unexpected extra word: b"},
        MessageCase{"DISPLAY", "Constant or variablename missing"},
        MessageCase{"DISPLAY foo N bar", "Unknown variable name: bar"},
        MessageCase{"DISPLAY N '", "End quote (') missing: '"},
        MessageCase{"INPUT", "Missing variable name"},
        MessageCase{"INPUT 5", "Unknown variable name"},
        MessageCase{"INPUT N x", "Unexpected extra word: x"},
        MessageCase{"IF N = 1", "Closing ENDIF is missing"},
        MessageCase{"DOWHILE N = 1", "Closing LOOP is missing"},
        MessageCase{"FOREACHFILE", "Closing NEXTFILE is missing"}));

// Conditions and LET values take arithmetic, parentheses, AND and NOT. Words left over after a
// complete condition or expression are reported as extra words. Reserved words such as And and MOD
// cannot be declared as names. A lone SUB X fails because no ENDSUB follows it, and CALL must name
// a SUB that exists.
INSTANTIATE_TEST_SUITE_P(
    BeyondTheClassicLanguage, CompileMessageTest,
    ::testing::Values(
        // Words after a complete condition were once ignored silently.
        MessageCase{"IF N = 1 AND", "Instruction incomplete"},
        MessageCase{"IF N = 1 ELSE", "Unexpected extra word: ELSE"},
        MessageCase{"IF N = 1 THEN N", "Unexpected extra word: N"},
        MessageCase{"DOWHILE N = 1 N = 2", "Unexpected extra word: N"},
        MessageCase{"IF N AND N = 1",
                    "Unknown compare method: AND ( expected =  <>  >  >=  <  or  <= )"},
        MessageCase{"IF (N = 1", "Closing parenthesis is missing"},
        MessageCase{"IF N = 1)", "Unexpected extra word: )"},
        MessageCase{"IF S + 1 = 2", "Can't calculate with a string: S"},
        MessageCase{"IF N + 1 = S", "Can't compare type string with type numeric"},
        MessageCase{"IF NOT N", "Instruction incomplete"},
        MessageCase{"LET N = N +", "Instruction incomplete"},
        MessageCase{"LET N = (N + 1", "Closing parenthesis is missing"},
        MessageCase{"LET N = N + foo", "Unknown variable or function: FOO"},
        MessageCase{"LET N = N + 'a'", "Can't calculate with a string: 'a'"},
        MessageCase{"LET S = N + 1", "Can't assign a numeric value to a string variable"},
        MessageCase{"LET N = (S)", "Can't assign a string value to a numeric variable"},
        MessageCase{"LET N = N = 1", "Unexpected extra word: ="},
        MessageCase{"LET N = MIN 5", "Function requires at least 2 parameters"},
        MessageCase{"LET N = MAX 5 S", "Variable is not numeric: S"},
        MessageCase{"LET S = MIN 1 2", "Can't use Min function with string variable S"},
        MessageCase{"LET N = CHAINEND 1", "Unexpected extra word: 1"},
        MessageCase{"LET N = RANDOM 1 'a'", "Expected numeric variable or constant: 'a'"},
        MessageCase{"DECLARE And NUMERIC", "Reserved word: And"},
        MessageCase{"DECLARE MOD STRING", "Reserved word: MOD"},
        MessageCase{"ELSE", "Preceding If is missing"},
        MessageCase{"ELSEIF N = 1", "Preceding If is missing"},
        MessageCase{"RANDOMIZE", "Instruction incomplete"},
        MessageCase{"RANDOMIZE S", "Expected numeric variable or constant: S"},
        MessageCase{"SUB", "Missing SUB name"}, MessageCase{"SUB X", "Closing ENDSUB is missing"},
        MessageCase{"ENDSUB", "Preceding SUB is missing"},
        MessageCase{"RETURN", "RETURN outside a SUB"}, MessageCase{"CALL", "Missing SUB name"},
        MessageCase{"CALL Nowhere", "SUB not found: Nowhere"}));

// TEXT takes a single operand, so an expression must be in parentheses. NOTENAME and TICKSTOMS
// need exactly one parameter. Microseconds can be used in an expression, since only the string S
// is rejected there.
INSTANTIATE_TEST_SUITE_P(
    ClockAndText, CompileMessageTest,
    ::testing::Values(
        MessageCase{"LET N = TEXT 5", "Can't use Text function with numeric variable N"},
        MessageCase{"LET S = TEXT S", "Variable is not numeric: S"},
        MessageCase{"LET S = TEXT N + 1", "Put an expression in parentheses: TEXT (N + 1)"},
        MessageCase{"LET S = NUMBER 'a'", "Can't use Number function with string variable S"},
        MessageCase{"LET N = NUMBER N", "Variable is not type string: N"},
        MessageCase{"LET N = NUMBER 'a' 'b'", "Unexpected extra word: 'b'"},
        MessageCase{"LET S = NOTENAME", "Function requires 1 parameter"},
        MessageCase{"LET N = TICKSTOMS", "Function requires 1 parameter"},
        MessageCase{"LET N = MSTOTICKS 'a'", "Expected numeric variable or constant: 'a'"},
        MessageCase{"LET N = Microseconds + S", "Can't calculate with a string: S"}));

// Errors that depend on the lines before them.
TEST(CompileBlockErrorsTest, ElseSubAndCallMisuse) {
    // A whole section 0, compiled without kPrelude, with the message it gives and the formatted
    // line the error selects.
    struct Case {
        std::vector<std::string> main;
        std::string message;
        std::string line;  // the line the error selects
    };
    const std::vector<Case> cases = {
        {{"IF 1 = 1", "ELSE", "ELSE", "ENDIF"}, "Second ELSE in one IF", "ELSE"},
        {{"IF 1 = 1", "ELSE", "ELSEIF 1 = 2", "ENDIF"}, "ELSEIF after ELSE", "ELSEIF 1 = 2"},
        {{"IF 1 = 1", "ELSE"}, "Closing ENDIF is missing", "IF 1 = 1"},
        {{"SUB A", "ENDSUB", "SUB a", "ENDSUB"}, "SUB already exists: a", "SUB a"},
        {{"SUB A", "SUB B"}, "SUB inside a SUB (ENDSUB is missing)", "  SUB B"},
        {{"IF 1 = 1", "SUB B"}, "SUB inside a block", "  SUB B"},
        {{"SUB A", "IF 1 = 1", "ENDSUB"}, "Closing ENDIF is missing", "  ENDSUB"},
    };
    for (const Case& c : cases) {
        // Names the failing case by its expected message, because every case runs in one test.
        SCOPED_TRACE(c.message);
        lang::SectionTexts texts;
        texts[0] = Lines(c.main);
        lang::CompiledProgram program;
        const lang::CompileResult result = lang::CompileSections(texts, true, program);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.status.message(), c.message);
        EXPECT_EQ(result.formatted[0].substr(result.error.offset, result.error.length), c.line);
    }
    // SUB only in Main; CALL from any section.
    lang::SectionTexts texts;
    texts[0] = Lines({"SUB Shared", "ENDSUB"});
    texts[1] = "CALL shared";
    lang::CompiledProgram program;
    EXPECT_TRUE(lang::CompileSections(texts, true, program).ok());
    // The same texts and program object are compiled again, this time with the SUB moved into
    // section 1.
    texts[1] = Lines({"SUB Local", "ENDSUB"});
    EXPECT_EQ(lang::CompileSections(texts, true, program).status.message(),
              "SUB belongs in the Main section");
}

TEST(CompileErrorPlaceTest, ErrorInALaterSectionSelectsItsLine) {
    lang::SectionTexts texts;
    texts[0] = "DECLARE N NUMERIC";
    // The IF line is indented three spaces and the LET line two, so formatting the section
    // rewrites both lines.
    texts[1] = Lines({"LET N = 1", "   IF N = 1", "  LET N = x", "ENDIF"});
    texts[2] = "  untouched\r\n";
    lang::CompiledProgram program;
    const lang::CompileResult result = lang::CompileSections(texts, true, program);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.status.message(), "Unknown variable or function: X");
    EXPECT_EQ(result.error.section, 1);
    // Formatting resets the indentation to the block depth: two spaces per open IF, and none
    // outside one.
    EXPECT_EQ(result.formatted[1], Lines({"LET N = 1", "IF N = 1", "  LET N = x", "ENDIF"}));
    // Section 2 comes back exactly as given, with its leading spaces and line break.
    EXPECT_EQ(result.formatted[2], texts[2]);
    // 21 is 9 + 2 + 8 + 2: the formatted lines "LET N = 1" and "IF N = 1", each followed by a
    // two-character line break.
    EXPECT_EQ(result.error.offset, 21u);
    // "  LET N = x" is 2 + 9 = 11 characters.
    EXPECT_EQ(result.error.length, 11u);  // leading spaces included
}

TEST(CompileErrorPlaceTest, UnclosedBlockIsReportedOnItsOwnLine) {
    lang::SectionTexts texts;
    // The ENDIF closes the inner IF, which is the most recent one opened, so the outer IF is the
    // one reported as open.
    texts[0] = Lines({"DECLARE N NUMERIC", "IF N = 1", "  IF N = 2", "ENDIF"});
    lang::CompiledProgram program;
    const lang::CompileResult result = lang::CompileSections(texts, true, program);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.status.message(), "Closing ENDIF is missing");
    EXPECT_EQ(result.error.section, 0);
    EXPECT_EQ(result.formatted[0].substr(result.error.offset, result.error.length), "IF N = 1");
}

// A block opens and closes in one section: an opener left open at the end of its section is
// reported there, before the next section compiles, and a closer finds no opener of an earlier
// section.
TEST(CompileErrorPlaceTest, BlocksNeverCrossASectionEnd) {
    // One opener line at the end of one section, and a closer at the start of the next. A negative
    // openIn means there is no opener.
    struct Case {
        int openIn;
        std::string opener;
        std::string closer;  // the first line of the next section
        int errorSection;
        std::string message;
        std::string line;  // the line the error selects
    };
    const std::vector<Case> cases = {
        {0, "IF 1 = 1", "ENDIF", 0, "Closing ENDIF is missing", "IF 1 = 1"},
        {0, "DOWHILE 1 = 1", "LOOP", 0, "Closing LOOP is missing", "DOWHILE 1 = 1"},
        {0, "FOREACHFILE", "NEXTFILE", 0, "Closing NEXTFILE is missing", "FOREACHFILE"},
        {2, "IF 1 = 1", "ENDIF", 2, "Closing ENDIF is missing", "IF 1 = 1"},
        // A closer alone in its section gets the message it gets today.
        {-1, "", "ENDIF", 1, "Preceding If is missing", "ENDIF"},
        {-1, "", "LOOP", 1, "Preceding DoWhile is missing", "LOOP"},
        {-1, "", "NEXTFILE", 1, "Preceding ForEachFile is missing", "NEXTFILE"},
    };
    for (const Case& c : cases) {
        lang::SectionTexts texts;
        // With no opener, section 0 still holds "DISPLAY 1" and an empty line, and the closer is
        // put in section 1.
        const int open = c.openIn < 0 ? 0 : c.openIn;
        texts[static_cast<size_t>(open)] = Lines({"DISPLAY 1", c.opener});
        texts[static_cast<size_t>(open + 1)] = Lines({c.closer, "DISPLAY 2"});
        lang::CompiledProgram program;
        const lang::CompileResult result = lang::CompileSections(texts, true, program);
        ASSERT_FALSE(result.ok()) << c.opener << " " << c.closer;
        EXPECT_EQ(result.status.message(), c.message);
        EXPECT_EQ(result.error.section, c.errorSection) << c.message;
        // The selection is read from the formatted text of whichever section the error names.
        const std::string& text = result.formatted[static_cast<size_t>(result.error.section)];
        EXPECT_EQ(text.substr(result.error.offset, result.error.length), c.line);
    }
}

TEST(CompileErrorPlaceTest, NestedForEachFileLeavesTheOuterOneOpen) {
    lang::SectionTexts texts;
    // Two NEXTFILE lines for two FOREACHFILE lines still fail. Offset 0 puts the error on the
    // first, outer FOREACHFILE.
    texts[0] = Lines({"FOREACHFILE", "FOREACHFILE", "NEXTFILE", "NEXTFILE"});
    lang::CompiledProgram program;
    const lang::CompileResult result = lang::CompileSections(texts, true, program);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.status.message(), "Closing NEXTFILE is missing");
    EXPECT_EQ(result.error.offset, 0u);
}

TEST(CompileErrorPlaceTest, ForEachFileNeedsSelectedFolders) {
    lang::SectionTexts texts;
    texts[0] = Lines({"FOREACHFILE", "NEXTFILE"});
    lang::CompiledProgram program;
    // The second argument false means no folders are selected, and then FOREACHFILE is refused.
    // The same texts compile when it is true.
    EXPECT_EQ(lang::CompileSections(texts, false, program).status.message(), "No folders selected");
    EXPECT_TRUE(lang::CompileSections(texts, true, program).ok());
}

TEST(CompileErrorPlaceTest, MissingLabelHasNoLine) {
    lang::SectionTexts texts;
    texts[0] = "GOTO nowhere";
    lang::CompiledProgram program;
    const lang::CompileResult result = lang::CompileSections(texts, true, program);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.status.message(), "Goto label not found: nowhere");
    EXPECT_FALSE(result.error.hasLine);
    // The GOTO is in section 0, but the missing label is reported against section 4 and points at
    // no line.
    EXPECT_EQ(result.error.section, 4);
}

// LangTest provides the interpreter and the console whose text these tests read.
class CompileConsoleTest : public LangTest {};

TEST_F(CompileConsoleTest, ErrorLineGoesToTheConsoleAndNothingRuns) {
    lang::SectionTexts texts;
    texts[1] = "DISPLAY nothing";
    EXPECT_FALSE(interpreter.CompileAndRun(texts).ok());
    // A failed compile prints the compiling line, then the message prefixed with "***Error***",
    // and ends with a line break.
    EXPECT_EQ(console().Text(),
              Lines({lang::kCompilingLine, "***Error*** Unknown variable name: nothing", ""}));
    // Nothing compiled, so Run must not print the running line.
    interpreter.Run();  // no program to run after a failed compile
    EXPECT_EQ(console().Text().find(lang::kRunningLine), std::string::npos);
}

TEST_F(CompileConsoleTest, MissingLabelLineNamesTheLabel) {
    EXPECT_FALSE(Compile({"GOTO Far"}).ok());
    // The message quotes the label as written, keeping the F upper-case.
    EXPECT_EQ(console().Text(),
              Lines({lang::kCompilingLine, "***Error*** Goto label not found: Far", ""}));
}

}  // namespace
}  // namespace elq::test
