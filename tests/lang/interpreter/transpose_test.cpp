// The simplest batch job: transpose every note of a file through the language and save it.
// Nothing but the keys may change: where two tracks play the same key on one channel, the
// note-ons and note-offs of one time must keep their order, and every note-off its release
// velocity.
#include <gtest/gtest.h>

#include "chains/smf_reader.h"
#include "chains/smf_rows.h"
#include "chains/smf_test_files.h"
#include "lang/lang_fixture.h"
#include "lang/scratch_folder.h"

namespace elq::lang {
namespace {

using test::Bytes;

// Three tracks. Track 3 holds key 60 from 0 to 480 and track 2 strikes it again at 480, so
// that tick holds a note-on of track 2 before a note-off of track 3. Note-offs carry release
// velocities of their own, some as note-ons with velocity 0.
std::string OverlapFixture() {
    const std::string conductor =
        Bytes({0x00, 0xFF, 0x03, 0x04, 'S',  'o',  'n',  'g',  0x00, 0xFF, 0x51,
               0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x58, 0x04, 0x03, 0x02, 0x18,
               0x08, 0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}) +
        test::kEndOfTrack;
    const std::string second = Bytes({0x00, 0xC0, 0x05, 0x83, 0x60, 0x90, 0x3C, 0x64, 0x00, 0x91,
                                      0x40, 0x50, 0x83, 0x60, 0x80, 0x3C, 0x28, 0x00, 0xB0, 0x07,
                                      0x64, 0x00, 0x91, 0x40, 0x00, 0x83, 0x60, 0xE0, 0x00, 0x40}) +
                               test::kEndOfTrack;
    const std::string third =
        Bytes({0x00, 0x90, 0x3C, 0x50, 0x00, 0x91, 0x40, 0x30, 0x83, 0x60, 0x80, 0x3C, 0x32,
               0x00, 0x81, 0x40, 0x11, 0x00, 0x90, 0x3C, 0x46, 0x83, 0x60, 0x3C, 0x00}) +
        test::kEndOfTrack;
    return test::MidiFile(1, 480, {conductor, second, third});
}

class TransposeTest : public test::LangTest {
  protected:
    // The chain that the file at path reads into, as rows.
    std::vector<test::Row> ReadRows(const std::string& path) {
        EXPECT_EQ(LoadMidiFile(store, 5, path).Code(), SmfReadStatus::kRead);
        return test::ChainRows(store, 5);
    }

    test::ScratchFolder folder;
};

bool IsNoteStatus(int status) {
    return status >= 0x80 && status <= 0x9F;
}

TEST_F(TransposeTest, TransposedFileDiffersFromItsSourceOnlyInItsKeys) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"same-key overlaps across tracks", OverlapFixture()},
        // Tracks 1 and 17 share channel 0 and play the same keys 16 ticks apart.
        {"20 interleaved tracks", test::GeneratedMidiFile(1, 20, 2000)},
    };
    for (const auto& c : cases) {
        const std::string in = folder / "in.mid";
        test::ScratchFolder::Write(in, c.bytes);
        Run({"SETEVENT 1", "LET FolderName = '" + folder.path().string() + "/'",
             "LET FileName = 'in.mid'", "LOADFILE", "SETEVENT 1", "SETNEXTEVENT",
             "DOWHILE Type <> 0", "IF Type = 1", "LET Databyte1 = ADD Databyte1 12", "UPDATEEVENT",
             "ENDIF", "SETNEXTEVENT", "LOOP", "UPDATECHAINS", "LET Chain = 1",
             "LET FileName = 'out.mid'", "SAVEFILE"});
        std::vector<test::Row> expected = ReadRows(in);
        ASSERT_GT(expected.size(), 10u) << c.name;
        for (test::Row& row : expected) {
            if (IsNoteStatus(row.status)) row.data1 += 12;
        }
        EXPECT_EQ(ReadRows(folder / "out.mid"), expected) << c.name;
    }
}

TEST_F(TransposeTest, UpdatesKeepTheirPlaceUnlessTheyMove) {
    for (int patch = 1; patch <= 3; ++patch)
        store.InsertAfter(1, store.Last(1), 0, 0xC0, patch, 0, "", 0, 1, false);
    const Pointer on = store.InsertAfter(1, store.Last(1), 0, 0x90, 60, 100, "", 0, 1, false);
    const Pointer off = store.InsertAfter(1, store.Last(1), 100, 0x80, 60, 33, "", on, 1, false);
    store.Event(on).Partner = off;
    // The second patch changes in place; the note keeps its records, its note-off its velocity.
    Run({"SETEVENT 1", "SETNEXTEVENT", "SETNEXTEVENT", "LET Databyte1 = 7", "UPDATEEVENT",
         "SETNEXTEVENT", "SETNEXTEVENT", "LET Channel = 3", "LET Databyte1 = 61", "UPDATEEVENT",
         "UPDATECHAINS"});
    std::vector<test::Row> expected = {{0, 1, 0xC0, 1, 0},
                                       {0, 1, 0xC0, 7, 0},
                                       {0, 1, 0xC0, 3, 0},
                                       {0, 1, 0x92, 61, 100, "", 4},
                                       {100, 1, 0x82, 61, 33, "", 3}};
    EXPECT_EQ(test::ChainRows(store, 1), expected);
    EXPECT_EQ(store.Event(on).Partner, off);
    // A new note length moves the note-off; a new time moves the event behind its new time.
    Run({"SETEVENT " + std::to_string(on), "LET NoteLength = 50", "UPDATEEVENT", "SETEVENT 1",
         "SETNEXTEVENT", "LET Ticks = 20", "LET Databyte1 = 9", "UPDATEEVENT", "UPDATECHAINS"});
    expected = {{0, 1, 0xC0, 7, 0},
                {0, 1, 0xC0, 3, 0},
                {0, 1, 0x92, 61, 100, "", 4},
                {20, 1, 0xC0, 9, 0},
                {50, 1, 0x82, 61, 33, "", 2}};  // the note keeps its release velocity
    EXPECT_EQ(test::ChainRows(store, 1), expected);
}

}  // namespace
}  // namespace elq::lang
