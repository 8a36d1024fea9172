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

// INPUT writes Pointer plainly: the one way left for a program to aim it outside the pool.
TEST_F(LangTest, PointerOutsideThePoolIsARunTimeError) {
    struct Case {
        std::string pointer;
        std::string instruction;
    };
    for (const Case& c : {Case{"999999", "SETNEXTEVENT"}, Case{"-7", "SETPREVIOUSEVENT"},
                          Case{"999999", "DELETEEVENT"}}) {
        host.replies = {c.pointer};
        Run({"INPUT Pointer", c.instruction, "DISPLAY 'after'"});
        EXPECT_EQ(Output(),
                  (Strings{"Pointer? " + c.pointer,
                           "***Error*** Pointer " + c.pointer +
                               " is outside the event pool in Main line 2: " + c.instruction}));
    }
}

// Once standard input has ended, an INPUT without a value would take an empty one unseen.
TEST_F(LangTest, InputAfterTheEndOfInputIsARunTimeError) {
    host.replies = {"7"};
    host.inputEnded = true;
    Run({"DECLARE Semitones NUMERIC", "INPUT Semitones", "INPUT Semitones", "DISPLAY 'after'"});
    EXPECT_EQ(Output(), (Strings{"Semitones? 7", "Semitones? ",
                                 "***Error*** No value for Semitones: standard input has ended "
                                 "(give it with --set Semitones=...) in Main line 3: INPUT "
                                 "Semitones"}));
    EXPECT_EQ(Number("Semitones"), 7);
    // A value given before the run needs no input at all.
    ASSERT_TRUE(
        Compile({"DECLARE Semitones NUMERIC", "INPUT Semitones", "DISPLAY Semitones"}).ok());
    ASSERT_TRUE(interpreter.SetPresets({{"Semitones", "3"}}).ok());
    interpreter.Run();
    EXPECT_EQ(Output(), Strings{"3 "});
}

// --set gives a NUMERIC a whole number or nothing: INPUT rounds what a user types, but a value
// on the command line that is not whole is a mistake to refuse before anything runs.
TEST_F(LangTest, PresetsOfNumbersMustBeWhole) {
    struct Case {
        std::string value;
        std::string error;  // "" when taken
    };
    const Case cases[] = {
        {"12", ""},
        {"-3", ""},
        {"12abc", ""},
        {"0", ""},
        {"2.0", ""},
        {"&H10", ""},
        {"1.5", "N is NUMERIC: '1.5' is no whole number"},
        {"0.5", "N is NUMERIC: '0.5' is no whole number"},
        {"-2.25", "N is NUMERIC: '-2.25' is no whole number"},
        {"3e9", "N is NUMERIC: '3e9' is outside -2147483648 to 2147483647"},
        {"up", "N is NUMERIC: 'up' is no number"},
        {"", "N is NUMERIC: '' is no number"},
    };
    ASSERT_TRUE(Compile({"DECLARE N NUMERIC", "DECLARE S STRING"}).ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(interpreter.SetPresets({{"N", c.value}}).message(), c.error);
    }
    EXPECT_TRUE(interpreter.SetPresets({{"S", "1.5"}}).ok());
}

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
