// FOREACHEVENT ... NEXTEVENT: the walk over chain Chain, its queued changes, nesting, where it
// leaves the cursor, event sections and SUBs, and its compile and run-time errors.
#include <gtest/gtest.h>

#include "lang/chain_check.h"
#include "lang/lang_fixture.h"
#include "lang/runtime/standby.h"

namespace elq::test {
namespace {

using Strings = std::vector<std::string>;

// Each AddNote puts in a note-on and a note-off, so chain 2 holds five events: ticks 0 and 96, 192
// and 288, then the controller at 384.
class ChainWalkTest : public LangTest {
  protected:
    // Chain 2: two notes (60 and 64) and a controller; chain 3: controllers 7 and 10.
    ChainWalkTest() {
        store.AddNote(2, 0, 0, 96, 60, 100, 1);
        store.AddNote(2, 0, 192, 288, 64, 90, 1);
        store.InsertAfter(2, store.Last(2), 384, 176, 1, 5, none_, 0, 1, false);
        store.InsertAfter(3, store.Last(3), 0, 177, 7, 100, none_, 0, 1, false);
        store.InsertAfter(3, store.Last(3), 10, 177, 10, 64, none_, 0, 1, false);
    }
    // Message of the run's last error, or empty when the run had none.
    std::string RunError() const {
        const auto& fault = interpreter.LastRunError();
        return fault ? fault->status.message() : "";
    }
    // Runs Main and a MIDI In section that one note-on (channel 3, key 50, velocity 70)
    // reaches in standby.
    void RunWithMidiIn(const Strings& main, const Strings& midiIn) {
        // Sends one note-on (0x92, channel 3) the first time a yield finds standby. done lives in
        // the mutable lambda, so later yields add nothing.
        host.onYield = [this, done = false]() mutable {
            if (done || !interpreter.IsStandby()) return;
            done = true;
            lang::OnMidiInput(interpreter.Context(), 0, 0x92, 50, 70);
        };
        const lang::SectionTexts texts = {Lines(main), Lines(midiIn), "", "", ""};
        const lang::CompileResult result = interpreter.CompileProgram(texts);
        ASSERT_TRUE(result.ok()) << result.status.message();
        interpreter.Run();
    }

    // Empty text passed to InsertAfter.
    const std::string none_;
};

TEST_F(ChainWalkTest, VisitsEveryEventInOrderAndEndsOnTheHead) {
    Run({"LET Chain = 2", "FOREACHEVENT", "  DISPLAY Pointer Ticks Type Databyte1", "NEXTEVENT",
         "DISPLAY 'after' Pointer Chain Type"});
    // Five event lines and the after line; each event line is compared only from the blank after
    // its Pointer value.
    const Strings out = Output();
    ASSERT_EQ(out.size(), 6u);
    const Strings expected = {" 0 1 60 ", " 96 2 60 ", " 192 1 64 ", " 288 2 64 ", " 384 3 1 "};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(out[i].ends_with(expected[i])) << out[i];
    }
    // After the walk the cursor is on the chain head: Pointer equals the chain number and Type is
    // 0.
    EXPECT_EQ(out[5], "after 2 2 0 ");
}

TEST_F(ChainWalkTest, ChangesInTheBodyQueueUntilUpdateChains) {
    // Each note-on moves up an octave and the controller goes; the inserted events are not
    // walked over, since the chain does not change before UPDATECHAINS.
    Run({"DECLARE N NUMERIC", "LET Chain = 2", "FOREACHEVENT", "  LET N = N + 1", "  IF Type = 1",
         "    LET Databyte1 = Databyte1 + 12", "    UPDATEEVENT", "    LET Ticks = Ticks + 1",
         "    INSERTEVENT", "  ELSEIF Type = 3", "    DELETEEVENT", "  ENDIF", "NEXTEVENT",
         "UPDATECHAINS", "DISPLAY N"});
    // All five events were walked, and none of the inserted ones.
    EXPECT_EQ(Output(), Strings{"5 "});
    EXPECT_EQ(RunError(), "");
    ExpectStoreIntact(store);
    const std::vector<EventRow> rows = Rows(store, 2);
    // Chain 2 ends with eight rows: four events left after the delete, plus two inserted notes
    // with their note-offs. The last of these is at 193 + 96 = 289.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows.front(), (EventRow{0, 144, 72}));
    EXPECT_EQ(rows.back().ticks, 289);
    for (const EventRow& row : rows)
        EXPECT_NE(row.status, 176);
}

TEST_F(ChainWalkTest, NestedWalksOverTwoChainsEachKeepTheirPlace) {
    Run({"DECLARE Outer NUMERIC", "LET Chain = 3", "FOREACHEVENT", "  LET Outer = Databyte1",
         "  LET Chain = 2", "  FOREACHEVENT", "    IF Type = 3", "      DISPLAY Outer Databyte1",
         "    ENDIF", "  NEXTEVENT", "  DISPLAY 'inner done' Chain Pointer", "NEXTEVENT",
         "DISPLAY Chain Pointer"});
    // The inner walk finds the controller (Databyte1 1) once per outer event, and each walk ends
    // on its own chain's head. The outer walk goes on over chain 3 although its body set Chain to
    // 2.
    EXPECT_EQ(Output(), (Strings{"7 1 ", "inner done 2 2 ", "10 1 ", "inner done 2 2 ", "3 3 "}));
}

TEST_F(ChainWalkTest, AnEmptyChainRunsTheBodyZeroTimes) {
    Run({"LET Chain = 5", "FOREACHEVENT", "  DISPLAY 'body'", "NEXTEVENT",
         "DISPLAY 'after' Pointer Chain"});
    EXPECT_EQ(Output(), Strings{"after 5 5 "});
}

TEST_F(ChainWalkTest, TheBodyMayMoveTheCursorAndChangeChain) {
    // The walk goes on from its own event in its own chain.
    Run({"DECLARE N NUMERIC", "LET Chain = 3", "FOREACHEVENT", "  LET N = N + 1",
         "  DISPLAY Databyte1", "  SETEVENT 2", "  SETNEXTEVENT", "  LET Chain = 4", "NEXTEVENT",
         "DISPLAY N Chain"});
    // The body jumps to chain 2 and then sets Chain to 4, yet the walk still visits both chain 3
    // events and ends with Chain 3.
    EXPECT_EQ(Output(), (Strings{"7 ", "10 ", "2 3 "}));
}

TEST_F(ChainWalkTest, ASubLeavesTheEventVariablesOfItsCallerAsTheyWere) {
    // A walk that names its chain leaves Chain alone; a LET Chain before the walk is the SUB's
    // own change and stays.
    Run({"DECLARE Count Which NUMERIC",
         "SUB CountChain3",
         "  FOREACHEVENT 3",
         "    LET Count = Count + 1",
         "  NEXTEVENT",
         "ENDSUB",
         "SUB StopEarly",
         "  FOREACHEVENT Which",
         "    RETURN",
         "  NEXTEVENT",
         "ENDSUB",
         "SUB OnChain3",
         "  LET Chain = 3",
         "  FOREACHEVENT",
         "  NEXTEVENT",
         "ENDSUB",
         "LET Which = 3",
         "LET Chain = 2",
         "SETEVENT 2",
         "SETNEXTEVENT",
         "CALL CountChain3",
         "DISPLAY Count Chain Ticks Databyte1 Databyte2",
         "CALL StopEarly",
         "DISPLAY Chain Ticks Databyte1 NoteLength",
         "CALL OnChain3",
         "DISPLAY Chain Databyte1"});
    // SETEVENT 2 and SETNEXTEVENT select chain 2's first event: note 60, velocity 100, length 96.
    // CountChain3 counts two events and leaves that event in place, and StopEarly returns from
    // inside its walk and still puts it back. OnChain3 keeps its Chain = 3, while Databyte1 goes
    // back to 60.
    EXPECT_EQ(Output(), (Strings{"2 2 0 60 100 ", "2 0 60 96 ", "3 60 "}));
}

TEST_F(ChainWalkTest, MidiInLeavesTheIncomingMessageAsItCame) {
    RunWithMidiIn({"DECLARE Sum NUMERIC", "STARTSTANDBY", "DISPLAY 'main' Chain Pointer"},
                  {"FOREACHEVENT 3", "  LET Sum = Sum + Databyte2", "NEXTEVENT",
                   "DISPLAY Sum Type Channel Databyte1 Databyte2 Chain", "STOPSTANDBY"});
    EXPECT_EQ(RunError(), "");
    // The MIDI In walk sums chain 3's second data bytes, 100 + 64 = 164. It then shows the
    // incoming note-on as it came (type 1, channel 3, key 50, velocity 70) with Chain 1. Main's
    // line follows once STOPSTANDBY ends standby.
    EXPECT_EQ(Output(), (Strings{"164 1 3 50 70 1 ", "main 1 1 "}));
}

TEST_F(ChainWalkTest, RunTimeErrors) {
    struct Case {
        Strings lines;
        std::string error;
    };
    // Chains 1 to 97 can be walked. Deleting the walk's own event and applying it with
    // UPDATECHAINS is caught at NEXTEVENT. A GOTO into the body reaches NEXTEVENT with no walk
    // running.
    const Case cases[] = {
        {{"FOREACHEVENT 0", "NEXTEVENT"}, "Chain 0 cannot be walked (chains 1 to 97 can)"},
        {{"LET Chain = 98", "FOREACHEVENT", "NEXTEVENT"},
         "Chain 98 cannot be walked (chains 1 to 97 can)"},
        {{"LET Chain = 3", "FOREACHEVENT", "  DELETEEVENT", "  UPDATECHAINS", "NEXTEVENT"},
         "The event of FOREACHEVENT has left chain 3 (apply the changes with UPDATECHAINS after "
         "NEXTEVENT)"},
        {{"LET Chain = 3", "GOTO Inside", "FOREACHEVENT", "  LABEL Inside", "NEXTEVENT"},
         "NEXTEVENT reached without its FOREACHEVENT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        Run(c.lines);
        EXPECT_EQ(RunError(), c.error);
    }
}

TEST_F(ChainWalkTest, AWalkLeftByGotoDoesNotHoldUpTheNextOne) {
    Run({"DECLARE N NUMERIC", "LABEL Again", "LET Chain = 3", "FOREACHEVENT", "  LET N = N + 1",
         "  IF N < 5", "    GOTO Again", "  ENDIF", "NEXTEVENT", "DISPLAY N"});
    // Four walks are left by GOTO after their first event (N 1 to 4), and the fifth runs both
    // events (N 5 and 6). A walk left this way does not block a new one.
    EXPECT_EQ(Output(), Strings{"6 "});
}

TEST_F(ChainWalkTest, CompileErrorsOfTheBlock) {
    struct Case {
        Strings lines;
        std::string message;
        std::string line;  // the line the error selects
    };
    // Each case gives the message and the line the error selects. A closer of another block inside
    // the walk is reported at that closer, and a SUB may not open inside the walk.
    const Case cases[] = {
        {{"NEXTEVENT"}, "Preceding ForEachEvent is missing", "NEXTEVENT"},
        {{"FOREACHEVENT", "DISPLAY 1"}, "Closing NEXTEVENT is missing", "FOREACHEVENT"},
        {{"FOREACHEVENT x", "NEXTEVENT"}, "Unknown variable x", "FOREACHEVENT x"},
        {{"FOREACHEVENT 'x'", "NEXTEVENT"}, "Variable is not numeric: 'x'", "FOREACHEVENT 'x'"},
        {{"FOREACHEVENT 2 3", "NEXTEVENT"}, "Unexpected extra word: 3", "FOREACHEVENT 2 3"},
        {{"FOREACHEVENT", "NEXTEVENT 1"}, "Unexpected extra word: 1", "NEXTEVENT 1"},
        // Crossing another block either way.
        {{"FOREACHEVENT", "IF Type = 1", "NEXTEVENT", "ENDIF"},
         "Closing ENDIF is missing",
         "NEXTEVENT"},
        {{"DOWHILE Type = 1", "FOREACHEVENT", "LOOP", "NEXTEVENT"},
         "Closing NEXTEVENT is missing",
         "LOOP"},
        {{"IF Type = 1", "FOREACHEVENT", "ELSE", "NEXTEVENT", "ENDIF"},
         "Closing NEXTEVENT is missing",
         "ELSE"},
        {{"FOREACHFILE", "FOREACHEVENT", "NEXTFILE", "NEXTEVENT"},
         "Closing NEXTEVENT is missing",
         "NEXTFILE"},
        {{"FOREACHEVENT", "SUB Inner", "ENDSUB", "NEXTEVENT"}, "SUB inside a block", "SUB Inner"},
        {{"SUB Walk", "FOREACHEVENT", "ENDSUB"}, "Closing NEXTEVENT is missing", "ENDSUB"},
    };
    host.folders = {"/nowhere"};  // FOREACHFILE compiles only with folders
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front() + " / " + c.message);
        const lang::CompileResult result = Compile(c.lines);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.status.message(), c.message);
        // The error's offset and length select text within the first formatted section, and the
        // indent is trimmed before comparing.
        const std::string text =
            result.formatted[0].substr(result.error.offset, result.error.length);
        EXPECT_EQ(std::string(lang::TrimLeftBlanks(text)), c.line);
    }
}

}  // namespace
}  // namespace elq::test
