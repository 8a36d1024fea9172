// Run-time errors: each cause has its own message, the console names the section and line, and
// the run ends there.
#include <gtest/gtest.h>

#include "chains/chain_test_util.h"
#include "lang/interpreter/interpreter.h"
#include "lang/lang_fixture.h"
#include "lang/runtime/standby.h"

namespace elq::test {
namespace {

using Strings = std::vector<std::string>;

struct ErrorCase {
    std::vector<std::string> main;
    std::string line;  // the console's error line
};

void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.line;
}

class RunErrorTest : public LangTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(RunErrorTest, ShowsWhatWentWrongAndWhere) {
    store.InsertAfter(1, 1, 0, 0x90, 60, 100, "", 0, 1, false);
    std::vector<std::string> main = GetParam().main;
    main.push_back("DISPLAY 'after'");
    Run(main);
    EXPECT_EQ(Output(), Strings{"***Error*** " + GetParam().line});
    EXPECT_FALSE(interpreter.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(
    EventInstructions, RunErrorTest,
    ::testing::Values(
        // Division@2 is Pointer: the only way a program can aim it outside the pool.
        ErrorCase{{"LET Division@2 = 999999", "SETNEXTEVENT"},
                  "Pointer 999999 is outside the event pool in Main line 2: SETNEXTEVENT"},
        ErrorCase{{"LET Division@2 = -7", "SETPREVIOUSEVENT"},
                  "Pointer -7 is outside the event pool in Main line 2: SETPREVIOUSEVENT"},
        ErrorCase{{"LET Division@2 = 999999", "DELETEEVENT"},
                  "Pointer 999999 is outside the event pool in Main line 2: DELETEEVENT"},
        ErrorCase{{"SETEVENT 21", "LET Chain = 99", "LET Type = 1", "UPDATEEVENT"},
                  "Chain 99 cannot take events (chains 1 to 97 can) in Main line 4: UPDATEEVENT"},
        ErrorCase{{"LET Chain = 99", "SAVEFILE"},
                  "Chain 99 cannot take events (chains 1 to 97 can) in Main line 2: SAVEFILE"},
        ErrorCase{{"SETEVENT 98", "LOADFILE"},
                  "Chain 98 cannot take events (chains 1 to 97 can) in Main line 2: LOADFILE"},
        ErrorCase{{"LET Chain = 99", "LET Ticks = 5"},
                  "Chain 99 has no musical time (chains 1 to 98) in Main line 2: LET Ticks = 5"},
        ErrorCase{{"LET Type = 1", "LET Ticks = 2147483000", "LET NoteLength = 1000", "INSERTEVENT",
                   "UPDATECHAINS"},
                  "Note end beyond the largest time (Ticks + NoteLength) in Main line 4: "
                  "INSERTEVENT"}));

// The event ceiling ends a runaway program at the line that reached it; what was applied stays,
// notes keep their partners and the queue is freed.
TEST_F(LangTest, EventCeilingEndsTheRunAtItsLineAndChainsStaySound) {
    const Strings prefix = {"DECLARE I NUMERIC", "LET Chain = 2", "LET Type = 1",
                            "LET NoteLength = 10", "LET Databyte2 = 90"};
    struct Case {
        Strings rest;
        std::string line;
        size_t notes;  // applied to chain 2
    };
    const Case cases[] = {
        {{"DOWHILE I < 1000", "LET I = ADD I 1", "INSERTEVENT", "LOOP"},
         "Out of memory for events in Main line 8: INSERTEVENT",
         0},
        // 10 queued records leave room for 5 notes and the note-on of a sixth, which goes.
        {{"DOWHILE I < 10", "LET I = ADD I 1", "LET Ticks = I", "INSERTEVENT", "LOOP",
          "UPDATECHAINS"},
         "Out of memory for events in Main line 11: UPDATECHAINS",
         5},
    };
    for (const Case& c : cases) {
        store.InitStore();
        store.SetMaxEvents(21);
        Strings main = prefix;
        main.insert(main.end(), c.rest.begin(), c.rest.end());
        main.push_back("DISPLAY 'after'");
        Run(main);
        EXPECT_EQ(Output(), Strings{"***Error*** " + c.line});
        ExpectConsistent(store);
        const std::vector<Pointer> events = Events(store, 2);
        ASSERT_EQ(events.size(), 2 * c.notes) << c.line;
        for (Pointer p : events)
            EXPECT_EQ(store.Event(store.Event(p).Partner).Partner, p) << c.line;
    }
}

TEST_F(LangTest, ErrorInEachEventSectionNamesThatSection) {
    const Strings names = {"", "MIDI In", "MIDI Clocks", "PC Key", "Mouse"};
    for (int section = 1; section < lang::kSectionCount; ++section) {
        lang::SectionTexts texts;
        texts[0] = Lines({"DECLARE Zero NUMERIC", "STARTSTANDBY", "DISPLAY 'after'"});
        texts[static_cast<size_t>(section)] = Lines({"; first", "  LET Zero = DIVIDE 1 Zero"});
        host.onYield = [&] {
            if (!interpreter.IsStandby()) return;
            lang::RunContext& ctx = interpreter.Context();
            lang::OnMidiInput(ctx, 0, 0x90, 60, 100);  // a MIDI Clock would need a Start first
            lang::RunSection(ctx, lang::kMidiClocksSection);
            lang::OnKeyDown(ctx, 65);
            lang::OnControlAction(ctx, lang::kControlPress, 1, 5);
        };
        ASSERT_TRUE(interpreter.CompileProgram(texts).ok());
        interpreter.Run();
        EXPECT_EQ(Output(),
                  Strings{"***Error*** Division by zero in " + names[static_cast<size_t>(section)] +
                          " line 2: LET Zero = DIVIDE 1 Zero"});
        ASSERT_TRUE(interpreter.LastRunError().has_value());
        EXPECT_EQ(interpreter.LastRunError()->section, section);
        EXPECT_EQ(interpreter.LastRunError()->line, 2);
    }
}

}  // namespace
}  // namespace elq::test
