// Stop reaches every section, also from another thread, and a run cannot be pulled from under
// itself by compiling.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "lang/interpreter/interpreter.h"
#include "lang/lang_fixture.h"
#include "lang/runtime/standby.h"

namespace elq::test {
namespace {

using Strings = std::vector<std::string>;

class StopTest : public LangTest {
  protected:
    // Main waits in standby; the first yield there starts section with an endless loop that
    // shows its count on control 1.
    void RunEndlessSection(int section) {
        lang::SectionTexts texts;
        texts[0] = Lines({"DECLARE N NUMERIC", "STARTSTANDBY", "DISPLAY 'after'"});
        texts[static_cast<size_t>(section)] =
            Lines({"LABEL again", "LET N = ADD N 1", "LET ControlValue@1 = N", "GOTO again"});
        bool started = false;
        host.onYield = [&] {
            if (started || !interpreter.IsStandby()) return;
            started = true;
            lang::RunContext& ctx = interpreter.Context();
            switch (section) {
                case lang::kMidiInSection:
                    lang::OnMidiInput(ctx, 0, 0x90, 60, 100);
                    break;
                case lang::kMidiClocksSection:
                    lang::RunSection(ctx, section);
                    break;
                case lang::kPcKeySection:
                    lang::OnKeyDown(ctx, 65);
                    break;
                default:
                    lang::OnControlAction(ctx, lang::kControlPress, 2, 0);
                    break;
            }
        };
        ASSERT_TRUE(interpreter.CompileProgram(texts).ok());
        interpreter.Run();
    }
};

TEST_F(StopTest, StopEndsAnEndlessEventSectionWithoutYieldingInsideIt) {
    for (int section = 1; section < lang::kSectionCount; ++section) {
        int yieldsInside = -1;
        host.onShowControl = [&](int, int32_t count) {
            if (count == 1) yieldsInside = host.yields;
            if (count == 5000) interpreter.Stop();
            // No yield may happen inside an event section: nothing may run nested in it.
            EXPECT_EQ(host.yields, yieldsInside);
        };
        RunEndlessSection(section);
        EXPECT_EQ(Number("N"), 5000) << section;  // nothing ran after the stopping instruction
        EXPECT_EQ(Output(), Strings{lang::kStoppedLine}) << section;
        EXPECT_FALSE(interpreter.IsRunning());
    }
}

TEST_F(StopTest, StopFromAnotherThreadEndsAnEndlessEventSection) {
    std::atomic<bool> looping = false;
    host.onShowControl = [&](int, int32_t count) {
        if (count == 1) looping = true;
    };
    std::thread window([&] {
        while (!looping)
            std::this_thread::yield();
        interpreter.Stop();
    });
    RunEndlessSection(lang::kMidiClocksSection);
    window.join();
    EXPECT_EQ(Output(), Strings{lang::kStoppedLine});
    EXPECT_FALSE(interpreter.IsRunning());
}

// A loop of instructions that run inline (no routine, no host call) still sees the Stop.
TEST_F(StopTest, StopFromAnotherThreadEndsALoopOfInlineInstructions) {
    std::atomic<bool> looping = false;
    host.onShowControl = [&](int, int32_t) { looping = true; };
    std::thread window([&] {
        while (!looping)
            std::this_thread::yield();
        interpreter.Stop();
    });
    lang::SectionTexts texts;
    texts[0] = Lines({"STARTSTANDBY", "DISPLAY 'after'"});
    texts[lang::kMidiClocksSection] =
        Lines({"DECLARE N NUMERIC", "LET ControlValue = 1", "DOWHILE N >= 0", "LET N = ADD N 1",
               "LET N = MODULUS N 1000", "IF N = 7", "LET N = 8", "ENDIF", "LOOP"});
    bool started = false;
    host.onYield = [&] {
        if (started || !interpreter.IsStandby()) return;
        started = true;
        lang::RunSection(interpreter.Context(), lang::kMidiClocksSection);
    };
    ASSERT_TRUE(interpreter.CompileProgram(texts).ok());
    interpreter.Run();
    window.join();
    EXPECT_EQ(Output(), Strings{lang::kStoppedLine});
    EXPECT_FALSE(interpreter.IsRunning());
}

TEST_F(StopTest, EnterFromAnotherThreadEndsTheInputWait) {
    // The reply is typed on the engine thread first (as a window hands it over); the flag
    // comes from another thread.
    std::atomic<bool> typed = false;
    host.onYield = [&] {
        if (interpreter.IsWaitingForInput() && !typed) {
            interpreter.GetConsole().Type("12\r\n");
            typed = true;
        }
    };
    std::thread window([&] {
        while (!typed)
            std::this_thread::yield();
        interpreter.EnterPressed();
    });
    Run({"DECLARE A NUMERIC", "INPUT A", "DISPLAY A"});
    window.join();
    EXPECT_EQ(Output(), (Strings{"A? 12", "12 "}));
}

// Compiling from inside the run (a prompt's or a yield's host call) is refused and leaves the
// running program as it was; under ASan it would otherwise use the freed instructions and
// variables.
TEST_F(StopTest, CompileDuringARunIsRefused) {
    lang::SectionTexts other;
    other[0] = Lines({"DECLARE X STRING", "DECLARE Y STRING", "DISPLAY 'other'"});
    std::vector<lang::CompileResult> attempts;
    ASSERT_TRUE(Compile({"DECLARE A NUMERIC", "DECLARE B NUMERIC", "INPUT A",
                         "LET ControlValue@1 = A", "LET B = ADD A 1", "DISPLAY A B"})
                    .ok());
    host.replies = {"42"};
    host.onYield = [&] { attempts.push_back(interpreter.CompileProgram(other)); };
    host.onShowControl = [&](int, int32_t) {
        attempts.push_back(interpreter.CompileProgram(other));
    };
    interpreter.Run();
    ASSERT_GT(attempts.size(), 1u);
    for (const lang::CompileResult& attempt : attempts) {
        EXPECT_FALSE(attempt.ok());
        EXPECT_EQ(attempt.status.message(), lang::kCompileWhileRunning);
        EXPECT_FALSE(attempt.error.hasLine);
    }
    EXPECT_EQ(Output(), (Strings{"A? 42", "42 43 "}));
    // The program of the last good compile still runs; afterwards compiling works again.
    host.onYield = nullptr;
    host.onShowControl = nullptr;
    host.replies = {"1"};
    interpreter.Run();
    EXPECT_EQ(Output().back(), "1 2 ");
    EXPECT_TRUE(interpreter.CompileProgram(other).ok());
}

}  // namespace
}  // namespace elq::test
