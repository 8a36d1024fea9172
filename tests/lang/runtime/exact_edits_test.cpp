// Edits change only what they name: a moved note keeps its length and release velocity, notes
// played legato stay whole, times never wrap, sent data bytes stay data bytes, and a save that
// fails says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "chains/smf_reader.h"
#include "chains/smf_test_files.h"
#include "lang/chain_check.h"
#include "lang/lang_fixture.h"
#include "lang/scratch_folder.h"

namespace elq::lang {
namespace {

using test::Bytes;
using test::EventRow;
using test::Rows;

// A note as its rows show it: note-on and note-off times, velocities and the pairing.
struct NoteRow {
    int32_t on;
    int32_t off;
    int velocity;
    int release;
    bool operator==(const NoteRow&) const = default;
};

void PrintTo(const NoteRow& n, std::ostream* os) {
    *os << "{" << n.on << ", " << n.off << ", " << n.velocity << ", " << n.release << "}";
}

// Lines that put the cursor on the nth event of chain 1 where the variable has the value.
std::vector<std::string> WalkTo(const std::string& variable, int value, int nth = 1) {
    std::vector<std::string> lines = {"SETEVENT 1"};
    for (int i = 0; i < nth; ++i) {
        lines.insert(lines.end(),
                     {"SETNEXTEVENT", "DOWHILE " + variable + " <> " + std::to_string(value),
                      "SETNEXTEVENT", "LOOP"});
    }
    return lines;
}

class ExactEditsTest : public test::LangTest {
  protected:
    void Add(int32_t ticks, int status, int data1, int data2, int track = 1) {
        store.InsertAfter(1, store.Last(1), ticks, status, data1, data2, "", 0, track, true);
    }
    // Every note-on of chain 1 with its partner, in chain order.
    std::vector<NoteRow> Notes() const {
        std::vector<NoteRow> notes;
        for (Pointer p = store.First(1); ChainStore::IsEventPointer(p); p = store.Event(p).Next) {
            if (!store.IsNoteOn(p)) continue;
            const ChainEvent& on = store.Event(p);
            const ChainEvent& off = store.Event(on.Partner);
            notes.push_back({on.Ticks, off.Ticks, on.Data2, off.Data2});
        }
        return notes;
    }
    void RunChecked(const std::vector<std::string>& main) {
        Run(main);
        test::ExpectStoreIntact(store);
    }
};

// Quantising starts: the note-on moved to a tick where a note-off of its key stands, or a note
// moved to end where another starts. Every note keeps its length and its release velocity.
TEST_F(ExactEditsTest, MovedNotesStayWholeAndKeepTheirReleaseVelocity) {
    struct Case {
        const char* what;
        int moved;  // which note-on (1-based, chain order) moves
        int32_t to;
        std::vector<NoteRow> before, after;
    };
    const Case cases[] = {
        {"start onto a note-off",
         2,
         480,
         {{0, 480, 90, 11}, {470, 950, 80, 22}},
         {{0, 480, 90, 11}, {480, 960, 80, 22}}},
        {"end onto a note-on",
         1,
         10,
         {{0, 470, 90, 11}, {480, 960, 80, 22}},
         {{10, 480, 90, 11}, {480, 960, 80, 22}}},
    };
    for (const Case& c : cases) {
        store.ClearChain(1);
        for (const NoteRow& n : c.before) {
            const Pointer on = store.AddNote(1, 0, n.on, n.off, 60, n.velocity, 1);
            store.Event(store.Event(on).Partner).Data2 = static_cast<int16_t>(n.release);
        }
        std::vector<std::string> lines = WalkTo("Type", 1, c.moved);
        lines.insert(lines.end(),
                     {"LET Ticks = " + std::to_string(c.to), "UPDATEEVENT", "UPDATECHAINS"});
        RunChecked(lines);
        EXPECT_EQ(Notes(), c.after) << c.what;
    }
}

TEST_F(ExactEditsTest, NotesPairWithinTheirOwnTrack) {
    Add(0, 0x90, 60, 100, 1);
    Add(100, 0x90, 60, 90, 2);
    Add(200, 0x80, 60, 1, 1);
    Add(300, 0x80, 60, 2, 2);
    store.PairNotes(1);
    EXPECT_EQ(Notes(), (std::vector<NoteRow>{{0, 200, 100, 1}, {100, 300, 90, 2}}));
    // Transposing track 2 leaves track 1's note whole.
    std::vector<std::string> lines = WalkTo("Track", 2);
    lines.insert(lines.end(), {"LET Databyte1 = 72", "UPDATEEVENT", "UPDATECHAINS"});
    RunChecked(lines);
    EXPECT_EQ(
        Rows(store, 1),
        (std::vector<EventRow>{{0, 0x90, 60}, {100, 0x90, 72}, {200, 0x80, 60}, {300, 0x80, 72}}));
}

// A note a file never ends gets a note-off, shown as one, where its track ends.
TEST_F(ExactEditsTest, NoteNeverEndedGetsANoteOffOfItsOwn) {
    const std::string track = Bytes({0x00, 0x90, 0x3C, 0x40, 0x00, 0x90, 0x3C, 0x50, 0x60, 0xB0,
                                     0x07, 0x64, 0x83, 0x60, 0xFF, 0x2F, 0x00});
    ASSERT_TRUE(ReadMidiBytes(store, 1, test::MidiFile(0, 96, {track}), "open.mid").loaded);
    EXPECT_EQ(store.Header(1).EndTicks, 576);
    EXPECT_EQ(Notes(), (std::vector<NoteRow>{{0, 576, 64, 0}, {0, 576, 80, 0}}));
    std::vector<std::string> lines = WalkTo("Type", 2);
    lines.push_back("DISPLAY Type Ticks NoteLength");
    RunChecked(lines);
    EXPECT_EQ(Output(), std::vector<std::string>{"2 576 0 "});
}

// A program's time signature stays where it is put, inside a bar too, and starts a bar there;
// no event moves, not even one near the last tick.
TEST_F(ExactEditsTest, InsertedTimeSignatureStaysAndStartsABar) {
    store.Header(1).Division = 192;
    Add(576, 0xB0, 7, 100);
    Add(2147483600, 0xB0, 7, 101);
    RunChecked({"LET Chain = 1", "LET Type = 12", "LET MetaType = 88", "LET Ticks = 192",
                "LET Databyte1 = 6", "LET Databyte2 = 8", "INSERTEVENT", "UPDATECHAINS",
                "SETEVENT 1", "SETNEXTEVENT", "DOWHILE Type <> 0",
                "DISPLAY Ticks Measure BeatInMeasure TickInBeat", "SETNEXTEVENT", "LOOP",
                "LET Measure = 3", "LET BeatInMeasure = 1", "LET TickInBeat = 0", "DISPLAY Ticks"});
    EXPECT_EQ(Output(), (std::vector<std::string>{"192 2 1 0 ", "576 2 3 0 ",
                                                  "2147483600 3728271 3 80 ", "768 "}));
    EXPECT_EQ(Rows(store, 1).back(), (EventRow{2147483600, 0xB0, 7}));
}

TEST_F(ExactEditsTest, SentDataBytesAreClampedAsFilesClampThem) {
    RunChecked({"LET MidiOut = 1", "LET Type = 1", "LET Channel = 1", "LET Databyte1 = 137",
                "LET Databyte2 = 100", "SENDEVENT", "LET Databyte1 = -3", "LET Databyte2 = 300",
                "SENDEVENT", "LET Type = 4", "LET Databyte1 = 128", "LET Databyte2 = 0",
                "SENDEVENT"});
    EXPECT_EQ(host.midi.shortMessages, (std::vector<std::pair<int, uint32_t>>{
                                           {0, 0x647F90}, {0, 0x7F0090}, {0, 0x00007FC0}}));
}

TEST_F(ExactEditsTest, SaveFileMakesMissingFoldersAndAFailedSaveIsReported) {
    test::ScratchFolder folder;
    store.AddNote(1, 0, 0, 96, 60, 100, 1);
    const std::string into = "LET FolderName = '" + folder.path().string() + "/new/deeper/'";
    RunChecked({into, "LET Chain = 1", "LET FileName = 'out'", "SAVEFILE"});
    EXPECT_TRUE(std::filesystem::exists(folder / "new/deeper/out.mid"));
    EXPECT_FALSE(interpreter.State().SaveFailed);

    test::ScratchFolder::Write(folder / "file", "x");  // a file where a folder should be
    const std::string blocked = "LET FolderName = '" + folder.path().string() + "/file/sub/'";
    RunChecked({blocked, "LET Chain = 1", "LET FileName = 'out'", "SAVEFILE", "DISPLAY 'on'"});
    EXPECT_TRUE(interpreter.State().SaveFailed);
    ASSERT_EQ(Output().size(), 2u);
    EXPECT_NE(Output()[0].find("file/sub/out.mid"), std::string::npos) << Output()[0];
    EXPECT_EQ(Output()[1], "on ");
    EXPECT_EQ(host.messages.size(), 1u);

    RunChecked({into, "LET Chain = 1", "LET FileName = 'again'", "SAVEFILE"});
    EXPECT_FALSE(interpreter.State().SaveFailed) << "a new run starts without failures";
}

}  // namespace
}  // namespace elq::lang
