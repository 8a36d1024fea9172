// The run sequence: what a run resets and sets before Main, Stop, run-time errors in Main and
// in event sections.
#include <gtest/gtest.h>

#include "lang/interpreter/interpreter.h"
#include "lang/lang_fixture.h"

namespace elq::test {
namespace {

using Strings = std::vector<std::string>;

class RunSequenceTest : public LangTest {};

// The expected lines trace the presets: host.midi.firstSelected 2 shows as MidiOut 3, Tempo is 120
// though nothing set it, ControlValue@1 and @5 are the first and last of host.controls, Pointer
// starts at 1, and the file path splits into "song.mid" and "/music/set/", keeping the folder's
// trailing slash.
TEST_F(RunSequenceTest, SetsTheSystemVariablesBeforeMain) {
    host.midi.firstSelected = 2;
    host.controls = {10, 20, 30, 40, 50};
    interpreter.State().CurrentFilePath = "/music/set/song.mid";
    store.Header(1).Division = 192;
    Run({"DISPLAY MidiOut Tempo ControlValue@1 ControlValue@5 Pointer",
         "DISPLAY FileName FolderName Division"});
    EXPECT_EQ(Output(), (Strings{"3 120 10 50 1 ", "song.mid /music/set/ 192 "}));
}

// Both runs add 5 to an undeclared-start N and show 5, and the second shows Tempo 120 after the
// first set 90, so variables and system values start over on each run; the store.First(1) check is
// how the test tells that the event inserted in chain 1 survived both runs.
TEST_F(RunSequenceTest, EveryRunStartsFromFreshVariablesButChainsStay) {
    store.InsertAfter(1, 1, 0, 0x90, 60, 100, "", 0, 1, false);
    Run({"DECLARE N NUMERIC", "LET N = ADD N 5", "LET Tempo = 90", "DISPLAY N"});
    Run({"DECLARE N NUMERIC", "LET N = ADD N 5", "DISPLAY N Tempo"});
    EXPECT_EQ(Output(), (Strings{"5 120 "}));
    EXPECT_NE(store.First(1), 1);
}

// The fault sits inside an IF, yet the console shows "before", then the error, then the finished
// line; 'after' never runs.
TEST_F(RunSequenceTest, RunTimeErrorEndsMainWithWhatAndWhere) {
    Run({"DECLARE Zero NUMERIC", "DECLARE N NUMERIC", "DISPLAY 'before'", "IF 1 = 1",
         "LET N = DIVIDE 1 Zero", "ENDIF", "DISPLAY 'after'"});
    EXPECT_EQ(console().Text(),
              Lines({lang::kCompilingLine, lang::kRunningLine, "before ",
                     "***Error*** Division by zero in Main line 5: LET N = DIVIDE 1 Zero",
                     lang::kFinishedLine, ""}));
    EXPECT_FALSE(interpreter.IsRunning());
    // The window selects the line as it does for compile errors.
    const std::optional<lang::RunFault>& fault = interpreter.LastRunError();
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->section, 0);
    EXPECT_EQ(fault->line, 5);
    const std::string& text = interpreter.Program().texts[0];
    // The slice starts at the line's leading spaces, not at LET, so offset and length cover the
    // whole source line as it stands in the section text.
    EXPECT_EQ(text.substr(fault->offset, fault->length), "  LET N = DIVIDE 1 Zero");
    // A good run clears it.
    Run({"DISPLAY 'fine'"});
    EXPECT_FALSE(interpreter.LastRunError().has_value());
}

// Resetting N at a billion keeps ADD from ever overflowing, so the loop can only end by Stop; the
// clock still equal to stoppedAt shows no yield came after Stop.
TEST_F(RunSequenceTest, StopTakesEffectWithinAFewMillisecondsOfFakeTime) {
    int64_t stoppedAt = -1;
    host.onYield = [&] {
        if (host.clock.NowUs() >= 50'000 && stoppedAt < 0) {
            stoppedAt = host.clock.NowUs();
            interpreter.Stop();
        }
    };
    Run({"DECLARE N NUMERIC", "LABEL again", "LET N = ADD N 1", "IF N > 1000000000", "LET N = 0",
         "ENDIF", "GOTO again"});
    EXPECT_EQ(Output(), (Strings{lang::kStoppedLine}));
    EXPECT_EQ(host.clock.NowUs(), stoppedAt);  // no further yield after Stop
}

// Main cannot raise Hits itself, so its DOWHILE ends only through the Mouse section run from each
// yield; "hits 3" shows Main's loop saw the section's writes and left at the first test where Hits
// reached 3.
TEST_F(RunSequenceTest, EventSectionRunsInsideAYieldWithoutDisturbingMain) {
    lang::SectionTexts texts;
    texts[0] = Lines({"DECLARE N NUMERIC", "DECLARE Hits NUMERIC", "DOWHILE Hits < 3",
                      "LET N = ADD N 1", "LOOP", "DISPLAY 'hits' Hits"});
    texts[4] =
        Lines({"LET Hits = ADD Hits 1", "IF Hits = 1", "DISPLAY 'mouse' ControlValue@2", "ENDIF"});
    host.onYield = [&] {
        if (interpreter.IsRunning()) lang::RunSection(interpreter.Context(), 4, 1, 2, 77, 0);
    };
    ASSERT_TRUE(interpreter.CompileProgram(texts).ok());
    interpreter.Run();
    EXPECT_EQ(Output().back(), "hits 3 ");
}

// Section 3 is PC Key, started on the third yield.
TEST_F(RunSequenceTest, RunTimeErrorInAnEventSectionEndsTheWholeRunNamingTheSection) {
    lang::SectionTexts texts;
    texts[0] = Lines(
        {"DECLARE Zero NUMERIC", "DECLARE N NUMERIC", "DOWHILE 1 = 1", "LET N = ADD N 1", "LOOP"});
    texts[3] = Lines({"LET N = DIVIDE N Zero"});
    host.onYield = [&] {
        if (interpreter.IsRunning() && host.yields == 3) {
            lang::RunSection(interpreter.Context(), 3, 1, 65, 0, 0);
        }
    };
    ASSERT_TRUE(interpreter.CompileProgram(texts).ok());
    interpreter.Run();
    EXPECT_EQ(Output(), (Strings{"***Error*** Division by zero in PC Key line 1: LET N = DIVIDE "
                                 "N Zero"}));
    EXPECT_FALSE(interpreter.IsRunning());
    ASSERT_TRUE(interpreter.LastRunError().has_value());
    EXPECT_EQ(interpreter.LastRunError()->section, 3);
    // The next run is not affected.
    host.onYield = [&] { interpreter.Stop(); };
    interpreter.Run();
    EXPECT_EQ(Output().back(), lang::kStoppedLine);
    EXPECT_FALSE(interpreter.LastRunError().has_value());
}

// No Run is made here: Running is set by hand and the PC Key section is started directly; its
// INPUT yields, the hook runs the Mouse section once while M is 0, and After becoming 1 shows the
// PC Key section went on past its INPUT with the reply 42.
TEST_F(RunSequenceTest, SectionInterruptedDuringInputGoesOnWhereItWaited) {
    lang::SectionTexts texts;
    texts[0] = Lines({"DECLARE A NUMERIC", "DECLARE After NUMERIC", "DECLARE M NUMERIC"});
    texts[3] = Lines({"INPUT A", "LET After = 1"});
    texts[4] = Lines({"LET M = ADD M 1"});
    ASSERT_TRUE(interpreter.CompileProgram(texts).ok());
    host.replies = {"42"};
    host.onYield = [&] {
        if (Number("M") == 0) lang::RunSection(interpreter.Context(), 4, 1, 1, 0, 0);
    };
    interpreter.State().Running = true;
    lang::RunSection(interpreter.Context(), 3, 1, 65, 0, 0);
    EXPECT_EQ(Number("M"), 1);
    EXPECT_EQ(Number("A"), 42);
    EXPECT_EQ(Number("After"), 1);
}

// The nested Run comes from the first yield and Stop follows at once; the console holds one
// Compiling/Running/Stopped/Finished sequence, so the inner Run neither compiled nor started a
// second run.
TEST_F(RunSequenceTest, RunDuringARunIsIgnored) {
    int nested = 0;
    host.onYield = [&] {
        if (!interpreter.IsRunning()) return;
        if (nested++ == 0) interpreter.Run();
        interpreter.Stop();
    };
    Run({"DECLARE N NUMERIC", "DOWHILE 1 = 1", "LET N = ADD N 1", "LOOP"});
    EXPECT_EQ(console().Text(), Lines({lang::kCompilingLine, lang::kRunningLine, lang::kStoppedLine,
                                       lang::kFinishedLine, ""}));
}

}  // namespace
}  // namespace elq::test
