/*
 * Tests the event instructions against a ChainStore. Programs walk a chain with SETEVENT and
 * SETNEXTEVENT and read the event variables. INSERTEVENT, UPDATEEVENT and DELETEEVENT queue
 * changes, kept in the pending chain, that UPDATECHAINS applies. The fixture appends events
 * straight into the store and pairs notes before running Main, and RunChecked verifies the store's
 * links after each run. Further cases cover limits on times, chains and statuses, how SENDEVENT
 * packs messages for the fake host, CLEARCHAIN, and LOADFILE and SAVEFILE in a scratch folder.
 */
#include "lang/runtime/event_instructions.h"

#include <gtest/gtest.h>

#include "lang/chain_check.h"
#include "lang/lang_fixture.h"
#include "lang/runtime/midi_files.h"
#include "lang/scratch_folder.h"

namespace elq::lang {
namespace {

using test::EventRow;
using test::Rows;

class EventInstructionsTest : public test::LangTest {
  protected:
    // Appends an event at the end of chain (callers add them in time order).
    Pointer Add(int chain, int32_t ticks, int status, int data1 = 0, int data2 = 0,
                const std::string& text = "") {
        return store.InsertAfter(chain, store.Last(chain), ticks, status, data1, data2, text, 0, 1,
                                 true);
    }
    // A note-on and its note-off, paired.
    void AddNote(int chain, int32_t on, int32_t off, int key) {
        // The note-off has velocity 0 and no partner; tests call store.PairNotes before they rely
        // on Partner links.
        Add(chain, on, 0x90, key, 100);
        Add(chain, off, 0x80, key, 0);
    }
    void RunChecked(const std::vector<std::string>& main) {
        Run(main);
        // The store is checked only after the run, so a queued change that breaks any chain's
        // links fails here even when the output looks right.
        test::ExpectStoreIntact(store);
    }
};

TEST_F(EventInstructionsTest, WalkVisitsEveryEventInOrderAndEndsOnTheHead) {
    Add(1, 0, 0xC0, 5);
    AddNote(1, 10, 20, 60);
    store.PairNotes(1);
    // In these chains 'Pointer > 20' holds on every event. After the last event, SETNEXTEVENT
    // returns to the head, pointer 1, where Type reads 0 and the loop ends.
    Run({"SETEVENT 1", "SETNEXTEVENT", "DOWHILE Pointer > 20", "DISPLAY Ticks Type Databyte1",
         "SETNEXTEVENT", "LOOP", "DISPLAY Pointer Type"});
    EXPECT_EQ(Output(), (std::vector<std::string>{"0 4 5 ", "10 1 60 ", "20 2 60 ", "1 0 "}));
}

TEST_F(EventInstructionsTest, EventVariablesOfEachKind) {
    store.Header(2).Division = 96;
    store.Header(2).FileType = 1;
    Add(2, 0, -1, 0, 0, "F0 43 F7 ");
    Add(2, 96 * 4 + 97, 0x93, 64, 90);  // measure 2, beat 2, tick 1 at four beats a bar
    Add(2, 96 * 6, 0x83, 64, 0);
    Add(2, 600, 3, 0, 0, "Name");
    store.PairNotes(2);
    Run({"SETEVENT 2", "SETNEXTEVENT", "DISPLAY Chain Type Text FileType Division", "SETNEXTEVENT",
         "DISPLAY Type Channel Measure BeatInMeasure TickInBeat NoteLength", "SETNEXTEVENT",
         "SETNEXTEVENT", "DISPLAY Type MetaType Text Channel", "SETPREVIOUSEVENT",
         "SETPREVIOUSEVENT", "DISPLAY Type NoteLength Databyte2", "SETEVENT 0", "DISPLAY Type",
         "SETEVENT 99999999", "DISPLAY Type", "SETEVENT 2",
         "DISPLAY Pointer Type Ticks Measure Track"});
    // The note-on at 96*4+97 = 481 ticks spans 384 ticks of bar 1 and 96 of beat 1, leaving tick 1
    // of beat 2 in bar 2. Its length is 576 - 481 = 95, and status 0x93 shows as Channel 4. After
    // SETEVENT 0 and SETEVENT 99999999, Type still reads 1, the note-on's value. SETEVENT 2 on
    // chain 2's head gives Type 0, Ticks 0 and Measure 1.
    EXPECT_EQ(Output(),
              (std::vector<std::string>{"2 11 F0 43 F7 1 96 ", "1 4 2 2 1 95 ", "12 3 Name 1 ",
                                        "1 95 90 ", "1 ", "1 ", "2 0 0 1 1 "}));
}

TEST_F(EventInstructionsTest, DeletingEveryNoteOnTakesItsNoteOffAlong) {
    AddNote(1, 0, 10, 60);
    Add(1, 5, 0xB0, 7, 100);
    AddNote(1, 8, 30, 62);
    store.PairNotes(1);
    // AddNote appends the first note's off at 10 before the control change at 5, so the chain
    // holds five events. Deletes only queue, so the walk visits all five (Seen 5) and ends on
    // pointer 1. UPDATECHAINS then removes both note-ons with their paired note-offs.
    RunChecked({"DECLARE Seen NUMERIC", "SETEVENT 1", "SETNEXTEVENT", "DOWHILE Pointer > 20",
                "LET Seen = ADD Seen 1", "IF Type = 1", "DELETEEVENT", "ENDIF", "SETNEXTEVENT",
                "LOOP", "UPDATECHAINS", "DISPLAY Seen Pointer"});
    EXPECT_EQ(Output(), std::vector<std::string>{"5 1 "});
    EXPECT_EQ(Rows(store, 1), (std::vector<EventRow>{{5, 0xB0, 7}}));
}

TEST_F(EventInstructionsTest, InsertedNotePlacesItsNoteOffByTime) {
    Add(1, 0, 0xC0, 1);
    Add(1, 240, 0xC0, 2);
    // A note-on with NoteLength 480 also queues its note-off at 0 + 480, which lands after the
    // program change at 240. Channel 2 becomes the status low nibble 1, and on and off name each
    // other as partners.
    RunChecked({"LET Chain = 1", "LET Type = 1", "LET Channel = 2", "LET Databyte1 = 60",
                "LET Databyte2 = 99", "LET Ticks = 0", "LET NoteLength = 480", "INSERTEVENT",
                "UPDATECHAINS"});
    EXPECT_EQ(Rows(store, 1), (std::vector<EventRow>{
                                  {0, 0xC0, 1}, {0, 0x91, 60}, {240, 0xC0, 2}, {480, 0x81, 60}}));
    const Pointer on = store.Event(store.First(1)).Next;
    EXPECT_EQ(store.Event(store.Event(on).Partner).Partner, on);
}

TEST_F(EventInstructionsTest, InsertHintIsUsedOnlyWhereItFits) {
    const Pointer first = Add(1, 5, 0xC0, 1);
    const Pointer second = Add(1, 5, 0xC0, 2);
    const Pointer elsewhere = Add(3, 5, 0xC0, 3);
    RunChecked({"DECLARE H NUMERIC", "LET Chain = 1", "LET Type = 4", "LET Ticks = 5",
                "LET H = " + std::to_string(first), "LET Databyte1 = 10", "INSERTEVENT H",
                "LET H = " + std::to_string(second), "LET Ticks = 0", "LET Databyte1 = 11",
                "INSERTEVENT H", "LET H = " + std::to_string(elsewhere), "LET Ticks = 5",
                "LET Databyte1 = 12", "INSERTEVENT H", "UPDATECHAINS"});
    // 10 goes after its hint; 11's hint lies after its time; 12's hint is in another chain.
    EXPECT_EQ(Rows(store, 1),
              (std::vector<EventRow>{
                  {0, 0xC0, 11}, {5, 0xC0, 1}, {5, 0xC0, 10}, {5, 0xC0, 2}, {5, 0xC0, 12}}));
    // Because the hint from chain 3 is ignored, chain 3 keeps its single event.
    EXPECT_EQ(Rows(store, 3), (std::vector<EventRow>{{5, 0xC0, 3}}));
}

// A MIDI file holds times from 0 to 2147483647: INSERTEVENT and UPDATEEVENT refuse others, for
// the event and for a note's end, with a run-time error that ends Main there.
TEST_F(EventInstructionsTest, TimesNoFileCanHoldAreRunTimeErrors) {
    // 2147483000 + 647 = 2147483647, the last time a file holds, so that note is accepted while +
    // 1000 is refused. A NoteLength of -1 with Ticks 7 is not refused.
    const struct {
        const char* what;
        std::vector<std::string> lines;
        bool refused;
    } cases[] = {
        {"insert before 0", {"LET Type = 4", "LET Ticks = -1", "INSERTEVENT"}, true},
        {"update before 0", {"SETEVENT 1", "SETNEXTEVENT", "LET Ticks = -5", "UPDATEEVENT"}, true},
        {"note ending beyond",
         {"LET Type = 1", "LET Ticks = 2147483000", "LET NoteLength = 1000", "INSERTEVENT"},
         true},
        {"the last time",
         {"LET Type = 1", "LET Ticks = 2147483000", "LET NoteLength = 647", "INSERTEVENT"},
         false},
        {"no note end",
         {"LET Type = 1", "LET Ticks = 7", "LET NoteLength = -1", "INSERTEVENT"},
         false},
    };
    // Each case starts with one event in chain 1 and an empty pending chain. Databyte2 becomes 55
    // after the case's lines, so it stays 0 only when an error ended Main, and the pending chain
    // holds a record only when the change was queued.
    for (const auto& c : cases) {
        store.ClearChain(1);
        store.ClearChain(kPendingChain);
        Add(1, 0, 0xC0, 1);
        std::vector<std::string> lines = {"LET Chain = 1", "LET Databyte2 = 0"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        lines.push_back("LET Databyte2 = 55");
        RunChecked(lines);
        EXPECT_EQ(Number("Databyte2") != 55, c.refused) << c.what;
        EXPECT_EQ(store.First(kPendingChain) == kPendingChain, c.refused) << c.what;
    }
}

TEST_F(EventInstructionsTest, UpdateMovesAnEventToTheChainInChain) {
    Add(1, 0, 0xC0, 1);
    Add(1, 5, 0xB0, 7, 1);
    // Setting Chain before UPDATEEVENT moves the control change, with its new Databyte2, from
    // chain 1 into chain 2.
    RunChecked({"SETEVENT 1", "SETNEXTEVENT", "SETNEXTEVENT", "LET Chain = 2", "LET Databyte2 = 2",
                "UPDATEEVENT", "UPDATECHAINS"});
    EXPECT_EQ(Rows(store, 1), (std::vector<EventRow>{{0, 0xC0, 1}}));
    EXPECT_EQ(Rows(store, 2), (std::vector<EventRow>{{5, 0xB0, 7}}));
    EXPECT_EQ(store.Event(store.First(2)).Data2, 2);
}

TEST_F(EventInstructionsTest, UpdatedNoteOnBringsANewNoteOff) {
    AddNote(1, 0, 100, 60);
    store.PairNotes(1);
    // Raising the key of the note-on also moves its note-off to key 72, so no note-off for 60 is
    // left behind.
    RunChecked({"SETEVENT 1", "SETNEXTEVENT", "LET Databyte1 = ADD Databyte1 12", "UPDATEEVENT",
                "UPDATECHAINS"});
    EXPECT_EQ(Rows(store, 1), (std::vector<EventRow>{{0, 0x90, 72}, {100, 0x80, 72}}));
}

TEST_F(EventInstructionsTest, QueueRecordsHoldTheCookedTexts) {
    // From four inserts only three records reach chain 4. The valid sysex text comes back
    // upper-cased with a trailing space, and the meta text comes back as typed.
    RunChecked({"LET Chain = 4", "LET Type = 11", "LET Text = 'f0 43 10 f7'", "INSERTEVENT",
                "LET Text = 'F0 4'", "INSERTEVENT", "LET Type = 12", "LET MetaType = 1",
                "LET Text = 'a b'", "INSERTEVENT", "LET Type = 9", "INSERTEVENT", "UPDATECHAINS"});
    std::vector<std::string> texts;
    for (Pointer p = store.First(4); ChainStore::IsEventPointer(p); p = store.Event(p).Next) {
        texts.push_back(store.Event(p).Text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"F0 43 10 F7 ", "", "a b"}));
}

TEST_F(EventInstructionsTest, ConflictingChangesLeaveTheStoreWhole) {
    AddNote(1, 0, 10, 60);
    Add(1, 20, 0xB0, 7, 1);
    store.PairNotes(1);
    // An update and then a delete of the same note; a delete of a queued record; a change
    // aimed at a chain head.
    RunChecked({"SETEVENT 1", "SETNEXTEVENT", "UPDATEEVENT", "DELETEEVENT", "SETEVENT 1",
                "SETNEXTEVENT", "SETNEXTEVENT", "SETNEXTEVENT", "DELETEEVENT", "DELETEEVENT",
                "UPDATECHAINS"});
    RunChecked({"SETEVENT 1", "LET Type = 3", "UPDATEEVENT", "SETEVENT 21", "DELETEEVENT",
                "UPDATECHAINS"});
    // Aim at every record in turn, the queued insert's own record among them.
    for (Pointer p = kFirstEventPointer; p <= store.PoolTop(); ++p) {
        RunChecked({"LET Chain = 1", "LET Type = 4", "INSERTEVENT", "SETEVENT " + std::to_string(p),
                    "DELETEEVENT", "LET Type = 3", "UPDATEEVENT", "UPDATECHAINS"});
    }
}

TEST_F(EventInstructionsTest, StatusesTheStoreCannotHoldAreNotQueued) {
    Add(1, 0, 0xC0, 1);
    // For each of these meta types, neither INSERTEVENT nor UPDATEEVENT reaches the chain, which
    // keeps only its program change.
    for (const char* metaType : {"-3", "-2", "-4", "256", "65533"}) {
        RunChecked({"SETEVENT 1", "SETNEXTEVENT", "LET Type = 12",
                    "LET MetaType = " + std::string(metaType), "INSERTEVENT", "UPDATEEVENT",
                    "UPDATECHAINS"});
        EXPECT_EQ(Rows(store, 1), (std::vector<EventRow>{{0, 0xC0, 1}})) << metaType;
    }
}

TEST_F(EventInstructionsTest, QueueForAChainThatHoldsNoEventsIsARunTimeError) {
    // Chain numbers beyond 1..99 already fail at LET Chain.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"98", "Chain 98 cannot take events (chains 1 to 97 can) in Main line 3: INSERTEVENT"},
        {"99", "Chain 99 cannot take events (chains 1 to 97 can) in Main line 3: INSERTEVENT"},
        {"0", "Chain 0 is not a chain number (1 to 99) in Main line 1: LET Chain = 0"},
        {"-5", "Chain -5 is not a chain number (1 to 99) in Main line 1: LET Chain = -5"},
        {"1000", "Chain 1000 is not a chain number (1 to 99) in Main line 1: LET Chain = 1000"},
    };
    for (const auto& [chain, message] : cases) {
        Run({"LET Chain = " + chain, "LET Type = 4", "INSERTEVENT", "DISPLAY 'after'"});
        EXPECT_EQ(Output(), std::vector<std::string>{"***Error*** " + message});
        test::ExpectStoreIntact(store);
    }
}

TEST_F(EventInstructionsTest, SendEventPacksTheVariables) {
    RunChecked({"LET MidiOut = 3", "LET Type = 3", "LET Channel = 2", "LET Databyte1 = 7",
                "LET Databyte2 = 100", "SENDEVENT", "LET Type = 10", "SENDEVENT", "LET Type = 11",
                "LET Text = 'F0 01 F7 '", "SENDEVENT", "LET Type = 12", "SENDEVENT"});
    // Channel 2 is the status low nibble 1, so Type 3 sends 0xB1 with 7 and 100 packed as
    // 0x6407B1. Type 10 sends 0xF8 with the same data bytes, Type 11 sends the hex text, and Type
    // 12 sends nothing. MidiOut 3 reaches the host as port 2.
    EXPECT_EQ(host.midi.shortMessages,
              (std::vector<std::pair<int, uint32_t>>{{2, 0x6407B1}, {2, 0x6407F8}}));
    EXPECT_EQ(host.midi.hexTexts, std::vector<std::string>{"F0 01 F7 "});
    EXPECT_EQ(host.midi.current, 2);
}

TEST_F(EventInstructionsTest, ClearChainEmptiesChain) {
    AddNote(6, 0, 10, 60);
    // CLEARCHAIN empties the chain at once; this run has no UPDATECHAINS.
    RunChecked({"LET Chain = 6", "CLEARCHAIN"});
    EXPECT_TRUE(Rows(store, 6).empty());
}

TEST_F(EventInstructionsTest, CompileErrors) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"SETEVENT", "Instruction incomplete"},
        {"SETEVENT Nowhere", "Unknown variable Nowhere"},
        {"SETEVENT 1 2", "Unexpected extra word: 2"},
        {"INSERTEVENT Pointer x", "Unexpected extra word: x"},
        {"UPDATECHAINS now", "Unexpected extra word: now"},
        {"SENDEVENT 1", "Unexpected extra word: 1"},
    };
    for (const Case& c : cases) {
        const CompileResult result = Compile({c.line});
        EXPECT_FALSE(result.ok()) << c.line;
        EXPECT_EQ(result.status.message(), c.error) << c.line;
    }
    // INSERTEVENT with no hint compiles, and so does SETEVENT with a variable or a text argument.
    EXPECT_TRUE(Compile({"INSERTEVENT", "SETEVENT Pointer", "SETEVENT 'x'"}).ok());
}

class EventFilesTest : public EventInstructionsTest {
  protected:
    // A MIDI file holding one note, saved from chain 10.
    std::string SaveSample(const std::string& name) {
        // One 60-tick note at division 120 gives LOADFILE a real file to read, two events long.
        store.Header(10).Division = 120;
        AddNote(10, 0, 60, 64);
        store.PairNotes(10);
        const std::string path = folder / name;
        EXPECT_EQ(SaveMidiFile(store, 10, path, host, nullptr).Code(), SmfWriteStatus::kWritten);
        return path;
    }
    test::ScratchFolder folder;
};

TEST_F(EventFilesTest, LoadFileFillsTheChainOfTheCursor) {
    SaveSample("a.mid");
    const std::string setFolder = "LET FolderName = '" + folder.path().string() + "/'";
    // LOADFILE fills the chain of the cursor, not the one named by Chain. With no SETEVENT, that
    // is chain 1, so chain 3 stays empty.
    RunChecked({setFolder, "LET FileName = 'a.mid'", "LET Chain = 3", "LOADFILE",
                "DISPLAY FileName Division"});
    EXPECT_EQ(Output(), std::vector<std::string>{"a.mid 120 "});
    EXPECT_EQ(Rows(store, 1).size(), 2u);
    EXPECT_TRUE(Rows(store, 3).empty());

    RunChecked({setFolder, "LET FileName = 'a.mid'", "SETEVENT 3", "LOADFILE"});
    EXPECT_EQ(Rows(store, 3).size(), 2u);

    // A missing file reports the open error, leaves FileName and FolderName blank (hence '<   >
    // '), and still clears chain 3's two events.
    RunChecked({setFolder, "LET FileName = 'missing.mid'", "SETEVENT 3", "LOADFILE",
                "DISPLAY '<' FileName FolderName '>'"});
    EXPECT_EQ(Output(), (std::vector<std::string>{"Cannot open " + folder.path().string() +
                                                      "/missing.mid: No such file or directory",
                                                  "<   > "}));
    EXPECT_TRUE(Rows(store, 3).empty());
}

TEST_F(EventFilesTest, SaveFileAsksOncePerRunBeforeOverwriting) {
    SaveSample("b.mid");
    const std::string setFolder = "LET FolderName = '" + folder.path().string() + "/'";
    // Answered no, the overwrite of b.mid is skipped and the chain stays Changed. The second
    // SAVEFILE in the same run does not ask again, and c.mid, which does not exist yet, is written
    // without a question.
    host.answer = false;
    store.Header(10).Changed = true;
    RunChecked({setFolder, "LET Chain = 10", "LET FileName = 'b'", "SAVEFILE", "SAVEFILE"});
    EXPECT_EQ(host.questions.size(), 1u);
    EXPECT_TRUE(store.Header(10).Changed) << "b.mid was not written";
    RunChecked({setFolder, "LET Chain = 10", "LET FileName = 'c'", "SAVEFILE"});
    EXPECT_EQ(host.questions.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(folder / "c.mid"));

    host.answer = true;
    store.Header(10).Changed = true;
    // A new run asks again; answered yes, b.mid is written and the chain's Changed flag is
    // cleared.
    RunChecked({setFolder, "LET Chain = 10", "LET FileName = 'b'", "SAVEFILE", "SAVEFILE"});
    EXPECT_EQ(host.questions.size(), 2u);  // asked again in a new run
    EXPECT_FALSE(store.Header(10).Changed);
}

}  // namespace
}  // namespace elq::lang

namespace elq::lang {
namespace {

// Chains a program changes are offered for saving at exit, as if changed by hand.
TEST_F(EventInstructionsTest, UpdateChainsAndClearChainMarkTheChainsTheyChange) {
    Add(1, 0, 0xC0, 1);
    Add(1, 5, 0xB0, 7, 1);
    // Chain 4 holds an event so that CLEARCHAIN removes something, unlike the empty chain 5.
    Add(4, 0, 0xC0, 1);
    RunChecked({"SETEVENT 1", "SETNEXTEVENT", "SETNEXTEVENT", "LET Chain = 2", "UPDATEEVENT",
                "UPDATECHAINS", "LET Chain = 4", "CLEARCHAIN", "LET Chain = 5", "CLEARCHAIN"});
    EXPECT_TRUE(store.Header(1).Changed);   // the event left it
    EXPECT_TRUE(store.Header(2).Changed);   // and went here
    EXPECT_FALSE(store.Header(3).Changed);  // untouched
    EXPECT_TRUE(store.Header(4).Changed);   // emptied
    EXPECT_FALSE(store.Header(5).Changed);  // was empty already
}

}  // namespace
}  // namespace elq::lang
