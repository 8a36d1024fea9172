// Compiling subroutines with parameters: the faults a SUB line, a CALL and a RETURN value may
// have, each with the line it selects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lang/compiler/compiler.h"
#include "lang/lang_fixture.h"

namespace elq::test {
namespace {

using Strings = std::vector<std::string>;

// Scale's parameters have no type word and are NUMERIC, as the messages below show. Greet's type
// word STRING follows the parameter name. Scale returns a number and Greet returns a text.
const Strings kHead = {"DECLARE N NUMERIC",
                       "DECLARE S STRING",
                       "SUB Scale Note Root",
                       "RETURN Note + Root",
                       "ENDSUB",
                       "SUB Greet Who STRING",
                       "RETURN Who",
                       "ENDSUB"};

// Each case is appended to kHead in the main section, and the error's offset and length must pick
// out the offending line.
TEST(SubCompileTest, FaultsNameTheirCauseAndSelectTheirLine) {
    struct Case {
        Strings lines;  // after kHead
        std::string message;
        std::string line;  // the line the error selects, without indentation
    };
    // Later is called before its SUB line and is still checked against its two parameters.
    // Parameter names compare without case, so "A B a" names A twice. A lone STRING is a type with
    // no name. Mixed RETURN types are reported at the later RETURN. A parameter is unknown after
    // ENDSUB. The count reads "1 value" but "2 values".
    const Case cases[] = {
        {{"CALL Scale 60"}, "SUB Scale takes 2 values, not 1", "CALL Scale 60"},
        {{"LET N = CALL Scale 60 2 3"},
         "SUB Scale takes 2 values, not 3",
         "LET N = CALL Scale 60 2 3"},
        {{"CALL Greet"}, "SUB Greet takes 1 value, not 0", "CALL Greet"},
        {{"CALL Later 1", "SUB Later A B", "ENDSUB"},
         "SUB Later takes 2 values, not 1",
         "CALL Later 1"},
        {{"CALL Greet 5"},
         "Can't pass a numeric value to STRING parameter Who of SUB Greet",
         "CALL Greet 5"},
        {{"CALL Scale S 1"},
         "Can't pass a string value to NUMERIC parameter Note of SUB Scale",
         "CALL Scale S 1"},
        {{"LET N = CALL Greet 'a'"},
         "Can't assign a string value to a numeric variable",
         "LET N = CALL Greet 'a'"},
        {{"LET S = CALL Scale 1 2"},
         "Can't assign a numeric value to a string variable",
         "LET S = CALL Scale 1 2"},
        {{"SUB F And", "ENDSUB"}, "Reserved word: And", "SUB F And"},
        {{"SUB F Channel", "ENDSUB"}, "Parameter is a system variable: Channel", "SUB F Channel"},
        {{"SUB F A B a", "ENDSUB"}, "Parameter named twice: a", "SUB F A B a"},
        {{"SUB F 5", "ENDSUB"}, "Parameter must be a name: 5", "SUB F 5"},
        {{"SUB F X@2", "ENDSUB"}, "Parameter must be a name: X@2", "SUB F X@2"},
        {{"SUB F STRING", "ENDSUB"}, "Parameter name missing: STRING", "SUB F STRING"},
        {{"SUB F A", "RETURN 1", "RETURN 'x'", "ENDSUB"},
         "SUB F returns both numbers and texts",
         "RETURN 'x'"},
        {{"SUB F A", "RETURN Nope", "ENDSUB"}, "Unknown variable or function: NOPE", "RETURN Nope"},
        {{"SUB F A", "ENDSUB", "LET A = 1"}, "Unknown variablename: A", "LET A = 1"},
        {{"CALL Scale Nope 1"}, "Unknown variable name: Nope", "CALL Scale Nope 1"},
        {{"CALL Scale (N + 1 2"}, "Closing parenthesis is missing", "CALL Scale (N + 1 2"},
        {{"CALL Scale N + 1 2"},
         "Unexpected operator: + (put an expression in parentheses)",
         "CALL Scale N + 1 2"},
        {{"LET N = CALL"}, "Missing SUB name", "LET N = CALL"},
        {{"LET N = CALL Nowhere 1"}, "SUB not found: Nowhere", "LET N = CALL Nowhere 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Strings main = kHead;
        main.insert(main.end(), c.lines.begin(), c.lines.end());
        lang::SectionTexts texts;
        texts[0] = Lines(main);
        lang::CompiledProgram program;
        const lang::CompileResult result = lang::CompileSections(texts, true, program);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.status.message(), c.message);
        // The offset and length index the re-indented text in formatted[0], not the source, so
        // lines inside a SUB carry indentation.
        const std::string line =
            result.formatted[0].substr(result.error.offset, result.error.length);
        // Trimming removes the indentation FormatSection added so the line compares with the
        // source text.
        EXPECT_EQ(lang::TrimLeftBlanks(line), c.line);
    }
}

// Parameter names stay local to their SUB, and CALL is a keyword only where a SUB call can start.
TEST(SubCompileTest, NamesOutsideSubsAreNotParameters) {
    // A global declared after a SUB with a parameter of its name is a global of its own; a
    // variable named CALL is read as any variable.
    const Strings main = {"SUB F Count",           "LET Count = Count + 1", "ENDSUB",
                          "DECLARE Count NUMERIC", "DECLARE Call NUMERIC",  "LET Count = Call",
                          "LET Count = CALL + 1"};
    lang::SectionTexts texts;
    texts[0] = Lines(main);
    lang::CompiledProgram program;
    const lang::CompileResult result = lang::CompileSections(texts, true, program);
    // The status message is printed if the compile fails, so a failure shows which name was
    // rejected.
    EXPECT_TRUE(result.ok()) << result.status.message();
}

}  // namespace
}  // namespace elq::test
