// Subroutines with parameters and a result: SUB Name P1 P2, CALL Name a b, RETURN value and
// LET X = CALL Name a b.
#include <gtest/gtest.h>

#include "lang/lang_fixture.h"
#include "lang/runtime/standby.h"

namespace elq::test {
namespace {

using Strings = std::vector<std::string>;

class SubParametersTest : public LangTest {
  protected:
    // Prepends globals N, X, S and a three-element Arr, runs, and drops lines beginning with the
    // error prefix, so faults are checked through RunError instead of the output.
    Strings RunLines(const Strings& lines) {
        Strings program = {"DECLARE N NUMERIC", "DECLARE X NUMERIC", "DECLARE S STRING",
                           "DECLARE Arr NUMERIC 3"};
        program.insert(program.end(), lines.begin(), lines.end());
        const lang::CompileResult result = Compile(program);
        EXPECT_TRUE(result.ok()) << result.status.message();
        interpreter.Run();
        Strings shown;
        for (const std::string& line : Output()) {
            if (!line.starts_with(lang::kErrorPrefix)) shown.push_back(line);
        }
        return shown;
    }
    // Gives the last run fault's message, or "" when the run ended without one.
    std::string RunError() const {
        const auto& fault = interpreter.LastRunError();
        return fault ? fault->status.message() : "";
    }
};

TEST_F(SubParametersTest, ProgramsShowWhatTheirCallsGive) {
    struct Case {
        const char* what;
        Strings lines;
        Strings shown;
    };
    // Worked results: Fact 10 is 3628800; Sum3 gets Arr@2 = 40, -7 and N = 2 for 35; Swap 1 2
    // calls Swap 2 1, which makes no further call since 2 < 1 fails; Outer 4 passes 5 to Inner,
    // which gives 10, plus 100 is 110; the Classic case shows two spaces because S became ''.
    const Case cases[] = {
        {"a parameter hides the global of its name only in its own SUB's lines",
         {"SUB Show N", "DISPLAY 'param' N", "CALL Global", "LET N = N + 1", "ENDSUB", "SUB Global",
          "DISPLAY 'global' N", "ENDSUB", "LET N = 5", "CALL Show 9", "DISPLAY 'after' N"},
         {"param 9 ", "global 5 ", "after 5 "}},
        {"recursion: each call has its own parameter",
         {"SUB Fact K", "IF K <= 1", "RETURN 1", "ENDIF", "LET X = CALL Fact (K - 1)",
          "RETURN K * X", "ENDSUB", "LET N = CALL Fact 10", "DISPLAY N"},
         {"3628800 "}},
        {"a CALL before its SUB in the text, and operands of every kind",
         {"LET Arr@2 = 40", "LET N = 2", "LET X = CALL Sum3 Arr@N -7 N", "DISPLAY X",
          "SUB Sum3 A B C", "RETURN A + B + C", "ENDSUB"},
         {"35 "}},
        {"arguments that name the called SUB's own parameters give their values before the call",
         {"SUB Swap A B", "DISPLAY A B", "IF A < B", "CALL Swap B A", "ENDIF", "DISPLAY 'back' A B",
          "ENDSUB", "CALL Swap 1 2"},
         {"1 2 ", "2 1 ", "back 2 1 ", "back 1 2 "}},
        {"a RETURN value passes out through nested calls",
         {"SUB Inner V", "RETURN V * 2", "ENDSUB", "SUB Outer V", "LET X = CALL Inner (V + 1)",
          "RETURN X + 100", "ENDSUB", "LET N = CALL Outer 4", "DISPLAY N"},
         {"110 "}},
        {"a SUB that ends without a value gives 0, even after a nested call returned one",
         {"SUB Five", "RETURN 5", "ENDSUB", "SUB Maybe V", "LET X = CALL Five", "IF V = 1",
          "RETURN 7", "ENDIF", "IF V = 2", "RETURN", "ENDIF", "ENDSUB", "LET N = CALL Maybe 1",
          "DISPLAY N", "LET N = CALL Maybe 2", "DISPLAY N", "LET N = CALL Maybe 3", "DISPLAY N"},
         {"7 ", "0 ", "0 "}},
        {"LET = CALL of a classic SUB runs it and gives 0 or ''",
         {"SUB Classic", "LET Arr@1 = 3", "ENDSUB", "LET N = 9", "LET S = 'x'",
          "LET N = CALL Classic", "LET S = CALL Classic", "DISPLAY N S Arr@1"},
         {"0  3 "}},
        {"text parameters and a text result",
         {"SUB Greet Who Title STRING Times", "LET N = Times", "RETURN CONCATENATE Title Who",
          "ENDSUB", "LET S = CALL Greet 'Ann' 'Dr ' 2", "DISPLAY S N"},
         {"Dr Ann 2 "}},
        {"parameters written in a SUB do not reach the caller's variables",
         {"SUB Bump N", "LET N = N + 1", "DISPLAY N", "ENDSUB", "LET X = 1", "CALL Bump X",
          "DISPLAY X"},
         {"2 ", "1 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RunLines(c.lines), c.shown);
        // Every case must also end without a run fault, since RunLines hides error lines from the
        // output.
        EXPECT_EQ(RunError(), "");
    }
}

// Each DISPLAY comes after the nested CALL returns, so the innermost K = 1 shows first and 1000
// last.
TEST_F(SubParametersTest, ThousandNestedCallsWithAParameterRunAndOneMoreFails) {
    const Strings lines = {"SUB Down K", "LET N = N + 1", "IF K > 1", "CALL Down (K - 1)",
                           "ENDIF",      "DISPLAY K",     "ENDSUB",   "CALL Down X"};
    Strings program = {"LET X = 1000"};
    program.insert(program.end(), lines.begin(), lines.end());
    const Strings shown = RunLines(program);
    ASSERT_EQ(shown.size(), 1000u);
    EXPECT_EQ(shown.front(), "1 ");
    EXPECT_EQ(shown.back(), "1000 ");
    program[0] = "LET X = 1001";
    // With 1001 the depth limit ends the run before the innermost call returns, so no DISPLAY ever
    // runs and nothing is shown.
    EXPECT_EQ(RunLines(program), Strings{});
    EXPECT_EQ(RunError(), "Too many nested CALLs");
}

TEST_F(SubParametersTest, AnArgumentOutsideItsArrayFailsAtTheCall) {
    // Arr holds three elements, so Arr@4 fails while the argument is taken, before Take's DISPLAY
    // can run.
    RunLines({"SUB Take V", "DISPLAY V", "ENDSUB", "LET N = 4", "CALL Take Arr@N"});
    EXPECT_EQ(RunError(), "Index 4 is outside Arr (1 to 3)");
    ASSERT_TRUE(interpreter.LastRunError());
    EXPECT_EQ(interpreter.LastRunError()->lineText, "CALL Take Arr@N");
}

// MIDI In runs inside Main's wait; a SUB it calls has its own parameters even when Main is in
// the same SUB, and Main's come back afterwards.
TEST_F(SubParametersTest, EventSectionCallsTheSubMainIsIn) {
    // The hook sends one note-on for note 60, only once and only after Main has reached standby.
    host.onYield = [this, done = false]() mutable {
        if (done || !interpreter.IsStandby()) return;
        done = true;
        lang::OnMidiInput(interpreter.Context(), 0, 0x90, 60, 100);
    };
    lang::SectionTexts texts;
    // Main's CALL Show 1 waits in standby inside Show; MIDI In calls Show with 60, which skips
    // standby, shows "P 60" and ends Main's wait, after which Main's Show goes on with its own P
    // of 1.
    texts[0] = Lines({"SUB Show P", "IF P = 1", "STARTSTANDBY", "ENDIF", "DISPLAY 'P' P", "ENDSUB",
                      "CALL Show 1"});
    texts[1] = Lines({"CALL Show Databyte1", "STOPSTANDBY"});
    ASSERT_TRUE(interpreter.CompileProgram(texts).ok());
    interpreter.Run();
    EXPECT_EQ(Output(), (Strings{"P 60 ", "P 1 "}));
}

}  // namespace
}  // namespace elq::test
