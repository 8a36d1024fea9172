/*
 * Checks the interpreter's standby mode. Main reaches STARTSTANDBY, and from then on MIDI input,
 * clock ticks, PC keys and control actions each run their own section. The host.onYield callbacks
 * drive this by feeding OnMidiInput, OnKeyDown, OnKeyUp or OnControlAction, or by stopping the
 * interpreter. The fixture compiles five section texts in a fixed order and reads the console in
 * two ways: the program's lines alone, or every line including the finished line. The cases cover
 * how incoming status bytes become Type and Channel values, how SENDEVENT passes them on, external
 * and internal clock counting at the Tempo, and input that arrives outside standby.
 */
#include "lang/runtime/standby.h"

#include <gtest/gtest.h>

#include "lang/lang_fixture.h"

namespace elq::lang {
namespace {

class StandbyTest : public test::LangTest {
  protected:
    // Compiles and runs the five sections; fails the test when they do not compile.
    void RunSections(const std::vector<std::string>& main, const std::vector<std::string>& midiIn,
                     const std::vector<std::string>& clocks = {},
                     const std::vector<std::string>& keys = {},
                     const std::vector<std::string>& mouse = {}) {
        // SectionTexts takes the texts in this order: main, MIDI in, clocks, keys, mouse. Sections
        // that are not given are passed as empty line lists.
        SectionTexts texts = {test::Lines(main), test::Lines(midiIn), test::Lines(clocks),
                              test::Lines(keys), test::Lines(mouse)};
        const CompileResult result = interpreter.CompileProgram(texts);
        // An ASSERT in a void helper returns only from the helper. When compiling fails, Run is
        // skipped and the calling test carries on and reports the failure.
        ASSERT_TRUE(result.ok()) << result.status.message();
        interpreter.Run();
    }
    // Calls action once, at the first yield in standby.
    void OnceInStandby(std::function<void()> action) {
        // The done flag lives in the mutable lambda, so the action runs once, at the first yield
        // that finds the interpreter in standby. Yields before standby and all yields after the
        // action do nothing.
        host.onYield = [this, action, done = false]() mutable {
            if (done || !interpreter.IsStandby()) return;
            done = true;
            action();
        };
    }
    RunContext& ctx() { return interpreter.Context(); }
    // The console lines of the whole run, progress lines included.
    std::vector<std::string> AllLines() const {
        // Splits the whole console text at each line span, so the lines that Output() leaves out,
        // such as the finished line, are returned too.
        std::vector<std::string> lines;
        const std::string& text = console().Text();
        for (const LineSpan& span : SplitLines(text)) {
            lines.push_back(text.substr(span.offset, span.length));
        }
        return lines;
    }
};

// The note-on runs the MIDI in section, and its STOPSTANDBY ends standby so Main goes on to
// display 'end'.
TEST_F(StandbyTest, AMidiMessageEndsStandbyThroughStopStandby) {
    OnceInStandby([this] { OnMidiInput(ctx(), 0, 0x90, 60, 100); });
    RunSections({"STARTSTANDBY", "DISPLAY 'end'"}, {"STOPSTANDBY"});
    EXPECT_EQ(Output(), std::vector<std::string>{"end "});
}

// Messages arrive on input 2, which shows as MidiIn 3. Channel is the low nibble plus one, so 0xB3
// shows channel 4. With MidiOut 2 they leave on output index 1, packed as status in the low byte,
// then data1, then data2: 0xE0 0 64 becomes 0x4000E0. The note-on 0x91 with velocity 0 shows as
// Type 2 and leaves as 0x81 60 0.
TEST_F(StandbyTest, IncomingMessagesBecomeTypesThatSendEventPassesOn) {
    OnceInStandby([this] {
        OnMidiInput(ctx(), 2, 0x91, 60, 0);
        OnMidiInput(ctx(), 2, 0xB3, 7, 100);
        OnMidiInput(ctx(), 2, 0xC0, 5, 0);
        OnMidiInput(ctx(), 2, 0xE0, 0, 64);
        OnMidiInput(ctx(), 2, 0xF8, 0, 0);  // a clock without a Start is a message too
        OnMidiInput(ctx(), 2, 0xFE, 0, 0);
        interpreter.Stop();
    });
    RunSections({"LET MidiOut = 2", "STARTSTANDBY"},
                {"DISPLAY MidiIn Type Channel Databyte1 Databyte2", "SENDEVENT"});
    EXPECT_EQ(Output(), (std::vector<std::string>{"3 2 2 60 0 ", "3 3 4 7 100 ", "3 4 1 5 0 ",
                                                  "3 5 1 0 64 ", "3 10 0 0 0 ", "3 18 0 0 0 ",
                                                  "========== Stopped ============="}));
    EXPECT_EQ(host.midi.shortMessages, (std::vector<std::pair<int, uint32_t>>{{1, 0x003C81},
                                                                              {1, 0x6407B3},
                                                                              {1, 0x0005C0},
                                                                              {1, 0x4000E0},
                                                                              {1, 0x0000F8},
                                                                              {1, 0x0000FE}}));
}

// A section of SENDEVENT alone passes system messages through unchanged, without a channel.
TEST_F(StandbyTest, SystemMessagesArriveWithTheirTypesAndPassThrough) {
    // Each pair packs data1 into the low seven bits and data2 from bit 8, so 0x2A05 gives data1 5
    // and data2 42 for 0xF2. Channel stays 0 for every one. The expected words rebuild status,
    // data1 shifted by 8 and data2 shifted by 16 from the same pairs, so SENDEVENT must return
    // every byte unchanged.
    const std::vector<std::pair<int, int>> messages = {
        {0xFA, 0}, {0xFB, 0}, {0xFC, 0}, {0xF2, 0x2A05}, {0xF3, 7}, {0xF1, 0x31}, {0xF6, 0}};
    OnceInStandby([&] {
        for (const auto& [status, data] : messages)
            OnMidiInput(ctx(), 0, status, data & 0x7F, data >> 8);
        interpreter.Stop();
    });
    RunSections({"LET MidiOut = 1", "STARTSTANDBY"},
                {"DISPLAY Type Channel Databyte1 Databyte2", "SENDEVENT"});
    EXPECT_EQ(Output(), (std::vector<std::string>{"8 0 0 0 ", "13 0 0 0 ", "9 0 0 0 ", "14 0 5 42 ",
                                                  "15 0 7 0 ", "16 0 49 0 ", "17 0 0 0 ",
                                                  "========== Stopped ============="}));
    std::vector<std::pair<int, uint32_t>> sent;
    for (const auto& [status, data] : messages)
        sent.emplace_back(
            0, static_cast<uint32_t>(status + ((data & 0x7F) << 8) + ((data >> 8) << 16)));
    EXPECT_EQ(host.midi.shortMessages, sent);
}

// Between a Start and its Stop clocks run MIDI Clocks alone; outside them they reach MIDI In.
TEST_F(StandbyTest, ExternalClockCountsBetweenStartAndStop) {
    // The clock before Start and the clock after Stop both reach MIDI in as Type 10, and so do
    // Start (8) and Stop (9). The 24 clocks between Start and Stop run only the clocks section, so
    // Stop already reads Clock 24 and Tempo ends as 24.
    OnceInStandby([this] {
        OnMidiInput(ctx(), 0, 0xF8, 0, 0);
        OnMidiInput(ctx(), 0, 0xFA, 0, 0);
        for (int i = 0; i < 24; ++i)
            OnMidiInput(ctx(), 0, 0xF8, 0, 0);
        OnMidiInput(ctx(), 0, 0xFC, 0, 0);
        OnMidiInput(ctx(), 0, 0xF8, 0, 0);
        interpreter.Stop();
    });
    RunSections({"STARTSTANDBY"}, {"DISPLAY 'in' Type Clock"}, {"LET Tempo = Clock"});
    EXPECT_EQ(Output(), (std::vector<std::string>{"in 10 0 ", "in 8 0 ", "in 9 24 ", "in 10 24 ",
                                                  "========== Stopped ============="}));
    EXPECT_EQ(Number("Tempo"), 24);
}

// At the tempo of 120, 10 s give 120 × 24 / 60 × 10 = 480 ticks, the first firing at once. The
// output holds those 480 Clock lines plus the stopped line, 481 in all.
TEST_F(StandbyTest, InternalClockRunsTwentyFourTicksPerBeat) {
    int64_t stopAtUs = 10'000'000;
    host.onYield = [&] {
        if (host.clock.NowUs() >= stopAtUs) interpreter.Stop();
    };
    RunSections({"STARTCLOCK", "STARTSTANDBY"}, {}, {"DISPLAY Clock"});
    // 10 s at 120 BPM: 480 ticks, the first at once; then the stopped line.
    EXPECT_EQ(Number("Clock"), 480);
    EXPECT_EQ(Output().size(), 481u);

    // The second run gets its own 10 s window from the current host time, and Clock counts from 0
    // again. At Tempo 33 that is 33 × 24 / 6 = 132 ticks.
    stopAtUs = host.clock.NowUs() + 10'000'000;
    RunSections({"LET Tempo = 33", "STARTCLOCK", "STARTSTANDBY"}, {}, {});
    EXPECT_EQ(Number("Clock"), 132);
}

// With Tempo 0, STARTSTANDBY raises a run-time error that names the Main line. 'after' is never
// displayed, yet the console still ends with the finished line.
TEST_F(StandbyTest, TempoZeroIsARunTimeError) {
    RunSections({"LET Tempo = 0", "STARTCLOCK", "STARTSTANDBY", "DISPLAY 'after'"}, {}, {});
    EXPECT_EQ(Output(), std::vector<std::string>{"***Error*** Tempo is 0: the internal clock of "
                                                 "STARTCLOCK cannot beat in Main line 3: "
                                                 "STARTSTANDBY"});
    EXPECT_EQ(AllLines().back(), kFinishedLine);
}

// At 120 one second holds 48 ticks, so Clock reaches 49 at about 1 s. Tempo 240 then gives 96
// ticks in the next second. The total of 145 includes the immediate first tick, with a slack of 2
// for where the switch lands.
TEST_F(StandbyTest, ClockSectionSeesTempoChangesAtOnce) {
    host.onYield = [&] {
        if (host.clock.NowUs() >= 2'000'000) interpreter.Stop();
    };
    // One second at 120, one at 240: 48 + 96 ticks.
    RunSections({"STARTCLOCK", "STARTSTANDBY"}, {}, {"IF Clock = 49", "LET Tempo = 240", "ENDIF"});
    EXPECT_NEAR(Number("Clock"), 48 + 96 + 1, 2);
}

// The auto-repeated key-down does not run the keys section again: the press gives KeyAction 1 and
// the release gives 2. Key 300 is refused and OnKeyDown returns false.
TEST_F(StandbyTest, HeldKeyRunsPcKeyOnceForPressAndOnceForRelease) {
    OnceInStandby([this] {
        EXPECT_TRUE(OnKeyDown(ctx(), 65));
        EXPECT_TRUE(OnKeyDown(ctx(), 65));  // auto-repeat
        EXPECT_TRUE(OnKeyUp(ctx(), 65));
        EXPECT_FALSE(OnKeyDown(ctx(), 300));
        interpreter.Stop();
    });
    RunSections({"STARTSTANDBY"}, {}, {}, {"DISPLAY KeyAction KeyNumber"});
    EXPECT_EQ(Output(),
              (std::vector<std::string>{"1 65 ", "2 65 ", "========== Stopped ============="}));
}

// After control 5 is pressed with 77, ControlValue@5 shows 77 while ControlValue@1 keeps 1 from
// host.controls.
TEST_F(StandbyTest, ControlActionSetsOnlyItsOwnValue) {
    host.controls = {1, 2, 3, 4, 5};
    OnceInStandby([this] {
        OnControlAction(ctx(), kControlPress, 5, 77);
        interpreter.Stop();
    });
    RunSections({"STARTSTANDBY"}, {}, {}, {},
                {"DISPLAY ControlAction ControlNumber ControlValue@1 ControlValue@5"});
    EXPECT_EQ(Output(),
              (std::vector<std::string>{"1 5 1 77 ", "========== Stopped ============="}));
}

// MIDI and key input are fed at every yield while the program runs, including while INPUT waits
// for its reply '7'. Neither section runs, because the program never enters standby. Main alone
// prints 7 + 1 = 8.
TEST_F(StandbyTest, NothingRunsOutsideStandbyOrWhileInputWaits) {
    host.onYield = [this] {
        if (!interpreter.IsRunning()) return;
        OnMidiInput(ctx(), 0, 0x90, 60, 100);
        OnKeyDown(ctx(), 66);
    };
    host.replies = {"7"};
    RunSections({"DECLARE N NUMERIC", "INPUT N", "LET N = ADD N 1", "DISPLAY N"},
                {"DISPLAY 'midi'"}, {}, {"DISPLAY 'key'"});
    EXPECT_EQ(Output().back(), "8 ");
    for (const std::string& line : Output()) {
        EXPECT_EQ(line.find("midi"), std::string::npos);
        EXPECT_EQ(line.find("key"), std::string::npos);
    }
}

// Stopping during standby leaves the stopped line and then the finished line as the last two
// console lines.
TEST_F(StandbyTest, StopInStandbyShowsStoppedAndFinished) {
    OnceInStandby([this] { interpreter.Stop(); });
    RunSections({"STARTSTANDBY", "DISPLAY 'after'"}, {});
    const std::vector<std::string> lines = AllLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], kStoppedLine);
    EXPECT_EQ(lines.back(), kFinishedLine);
}

}  // namespace
}  // namespace elq::lang
