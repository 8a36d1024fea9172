// The page: rows, columns, colours, paging and filtering.
#include "chains/smf_reader.h"
#include "chains/smf_test_files.h"
#include "page_fixture.h"

namespace elq::ui {
namespace {

using test::PageTest;

// At 480 ticks a beat, the note from 480 to 1440 starts at beat 2 of bar 1 and lasts 960 ticks,
// two beats, shown as 2:0000. Pitch bend data 0, 64 is the 14-bit value 8192, shown as the centre
// 0, and 0, 0 shows as -8192. Meta, lyric, SysEx and tempo rows show "-" where the other rows show
// their channel.
TEST_F(PageTest, RowsShowEachKindInItsColour) {
    store.Header(kChain).Division = 480;
    AddNote(480, 1440, 60, 100, 2, 3);
    Add(500, 224, 0, 64);
    Add(510, 224, 0, 0);
    Add(520, 4, 0, 0, "41 42 ");
    Add(530, 192 + 9, 5);
    Add(540, kMetaLyric, 0, 0, "la");
    Add(550, kStatusSysEx, 0, 0, "F0 7E F7 ");
    Add(560, kMetaTempo, 96);
    Add(570, 160, 61, 7);
    page.Activate();
    struct Expected {
        std::vector<std::string> cells;
        RowColor color;
    };
    const std::vector<Expected> rows = {
        {{"1:02:0000", "3", "3", "Note", "C4", "100", "2:0000"}, RowColor::Black},
        {{"1:02:0020", "1", "1", "PitchBend", "0", "", ""}, RowColor::Blue},
        {{"1:02:0030", "1", "1", "PitchBend", "-8192", "", ""}, RowColor::Blue},
        {{"1:02:0040", "1", "-", "Meta", "41 42 ", "4", ""}, RowColor::Purple},
        {{"1:02:0050", "1", "10", "Patch", "Patch 5", "", ""}, RowColor::Blue},
        {{"1:02:0060", "1", "-", "Lyric", "la", "", ""}, RowColor::DarkGreen},
        {{"1:02:0070", "1", "-", "SysEx", "F0 7E F7 ", "", ""}, RowColor::Red},
        {{"1:02:0080", "1", "-", "Tempo", "96", "", ""}, RowColor::DarkGreen},
        {{"1:02:0090", "1", "1", "KeyAft", "C#4", "7", ""}, RowColor::Blue},
    };
    // Nine events give nine rows, because the note-off is not listed as a row of its own.
    ASSERT_EQ(ShownRows(), 9);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < kColumns; ++c)
            EXPECT_EQ(Row(int(r)).cells[size_t(c)], rows[r].cells[size_t(c)]) << r << "," << c;
        EXPECT_EQ(Row(int(r)).color, rows[r].color) << r;
    }
    // The jump box shows the start time of the page's first event.
    EXPECT_EQ(page.JumpText(), "1:02:0000");
}

TEST_F(PageTest, PagingOverThirtyEvents) {
    AddControllers(30);
    page.Activate();
    EXPECT_EQ(At(0).Data2, 1);
    EXPECT_EQ(At(kLastRow).Data2, 26);
    page.SetCursor(10);
    page.KeyPageDown();
    EXPECT_EQ(ShownRows(), 4);
    EXPECT_EQ(At(0).Data2, 27);
    EXPECT_EQ(At(3).Data2, 30);
    EXPECT_EQ(page.CursorLine(), 3);
    // Down on the last listed event and Up on the first do nothing.
    page.KeyDown();
    EXPECT_EQ(page.CursorLine(), 3);
    EXPECT_EQ(At(0).Data2, 27);
    page.KeyPageUp();
    EXPECT_EQ(At(0).Data2, 1);
    // Page Up keeps the cursor's line, not its event.
    EXPECT_EQ(page.CursorLine(), 3);
    page.SetCursor(0);
    page.KeyUp();
    EXPECT_EQ(At(0).Data2, 1);
    EXPECT_EQ(page.CursorLine(), 0);
}

// Down on the last row scrolls by one row: values 2..27, with the cursor still on the last line.
TEST_F(PageTest, ScrollingByOneRowAtTheEdges) {
    AddControllers(30);
    page.Activate();
    page.SetCursor(kLastRow);
    page.KeyDown();
    EXPECT_EQ(At(0).Data2, 2);
    EXPECT_EQ(page.CursorLine(), kLastRow);
    EXPECT_EQ(At(kLastRow).Data2, 27);
    page.SetCursor(0);
    page.KeyUp();
    EXPECT_EQ(At(0).Data2, 1);
    // Page Up from a page that starts at the 10th event goes to the first.
    page.CommitJump("1:01:0100");
    // The jump lands on the controller with value 10, the first event at or after the typed time.
    EXPECT_EQ(At(0).Data2, 10);
    page.KeyPageUp();
    // Page Up never starts before the first event, even though a whole page back from value 10
    // would.
    EXPECT_EQ(At(0).Data2, 1);
}

// While playing, moving, paging, inserting, deleting and opening editors are all ignored, and the
// chain stays unchanged.
TEST_F(PageTest, NothingMovesWhilePlaying) {
    AddControllers(30);
    page.Activate();
    page.SetPlaying(true);
    page.KeyDown();
    page.KeyPageDown();
    page.KeyInsert();
    page.KeyDelete();
    EXPECT_EQ(page.CursorLine(), 0);
    EXPECT_EQ(At(0).Data2, 1);
    EXPECT_EQ(page.EditorFor(0, Column::Track), EditorKind::None);
    EXPECT_EQ(store.Header(kChain).Changed, false);
}

TEST_F(PageTest, FilteringAwayTheFirstRowStartsAtTheNextListedEvent) {
    Add(0, kMetaTempo, 120);
    AddNote(10, 20, 60);
    Add(30, 176, 7, 1);
    Add(40, kMetaMarker, 0, 0, "A");
    page.Activate();
    EventFilter f = filter;
    f.ShowTempo = false;
    // The tempo at tick 0 is hidden, so the page starts at the next listed event, the note.
    page.FilterEvents(f);
    EXPECT_EQ(Cell(0, Column::Type), "Note");
    EXPECT_EQ(ShownRows(), 3);
    f.ShowNotes = false;
    f.ShowControllers = false;
    f.ShowMarker = false;
    // With only tempo listed and the page starting after it, no later listed event exists. The
    // expected zero rows show that the last listed event is not taken here.
    page.FilterEvents(f);  // nothing after it: the chain's last listed event
    EXPECT_EQ(ShownRows(), 0);
    f.ShowTempo = true;
    page.FilterEvents(f);
    EXPECT_EQ(Cell(0, Column::Type), "Tempo");
    // Filters outlive the page; Default lists everything again.
    EXPECT_FALSE(filter.ShowNotes);
    page.DefaultFilter();
    EXPECT_EQ(ShownRows(), 4);
    EXPECT_TRUE(filter.ShowNotes);
}

// The page starts on the marker, the chain's last event. When markers are hidden and nothing
// follows, the page starts at the last listed event before it, the note.
TEST_F(PageTest, LastListedEventWhenNothingFollows) {
    Add(0, kMetaTempo, 120);
    AddNote(10, 20);
    Add(30, kMetaMarker, 0, 0, "A");
    page.Activate();
    page.KeyDown();
    page.KeyDown();
    page.CommitJump("1:01:0030");
    ASSERT_EQ(Cell(0, Column::Type), "Marker");
    EventFilter f = filter;
    f.ShowMarker = false;
    page.FilterEvents(f);
    EXPECT_EQ(Cell(0, Column::Type), "Note");
}

TEST_F(PageTest, EmptyPageKeepsTheJumpText) {
    page.Activate();
    EXPECT_EQ(ShownRows(), 0);
    EXPECT_EQ(page.CursorLine(), 0);
    EXPECT_EQ(page.JumpText(), "");
}

// The page starts with the bar's first event, so that none of the bar is hidden above it.
TEST_F(PageTest, JumpStartsAtTheFirstEventAtOrAfterTheTime) {
    // One controller at the start of each bar, 1920 ticks apart, with value bar + 1.
    for (int bar = 0; bar < 8; ++bar)
        Add(bar * 1920, 176, 7, bar + 1);
    Add(4 * 1920, 176, 7, 99);  // after bar 5's first event, at the same time
    page.Activate();
    page.SetCursor(3);
    page.CommitJump("5");
    EXPECT_EQ(page.JumpText(), "5:01:0000");
    EXPECT_EQ(At(0).Data2, 5);
    EXPECT_EQ(At(1).Data2, 99);
    EXPECT_EQ(page.CursorLine(), 0);
    // No event sits at 4:03, so the page starts at the next one, bar 5's.
    page.CommitJump("4:03");  // between events: the next one
    EXPECT_EQ(At(0).Data2, 5);
    page.CommitJump("20");  // past the last event: the last page
    EXPECT_EQ(At(ShownRows() - 1).Data2, 8);
    // An unreadable time puts the page back at the chain's first event.
    page.CommitJump("nonsense");
    EXPECT_EQ(At(0).Data2, 1);
}

// Divisions 0 and 40000 are refused and leave the header unchanged. At 240 ticks a beat, tick 1920
// is beat 8, the start of bar 3, and the 480-tick note lasts two beats. The division change is
// itself an undoable edit.
TEST_F(PageTest, DivisionChangesTheBarsShown) {
    store.Header(kChain).Division = 480;
    AddNote(1920, 2400);
    page.Activate();
    EXPECT_EQ(page.DivisionText(), "480");
    EXPECT_FALSE(page.CommitDivision("0"));
    EXPECT_FALSE(page.CommitDivision("40000"));
    EXPECT_EQ(store.Header(kChain).Division, 480);
    EXPECT_TRUE(page.CommitDivision("240"));
    EXPECT_EQ(page.DivisionText(), "240");
    EXPECT_EQ(Cell(0, Column::StartTime), "3:01:0000");
    EXPECT_EQ(Cell(0, Column::Length), "2:0000");
    EXPECT_TRUE(page.UndoEdit());
    EXPECT_EQ(store.Header(kChain).Division, 480);
}

// A file's 6/8 one beat into bar 1 stays at its tick and starts bar 2: the rows count the file's
// bars, and a typed bar is found where the file has it.
TEST_F(PageTest, MidBarSignatureFromAFileStartsABar) {
    using elq::test::Bytes;
    const std::string track =
        Bytes({0, 0xFF, 0x58, 4, 4, 2, 24, 8, 0x81, 0x40, 0xFF, 0x58, 4, 6, 3, 24, 8}) +
        Bytes({0x83, 0x00, 0x90, 60, 100, 0x81, 0x40, 0x80, 60, 0}) + elq::test::kEndOfTrack;
    // The file's own 192 ticks a quarter note is what the expected ticks below are measured in.
    ASSERT_TRUE(ReadMidiBytes(store, kChain, elq::test::MidiFile(0, 192, {track}), "a.mid").loaded);
    page.Activate();
    ASSERT_EQ(ShownRows(), 3);
    EXPECT_EQ(Cell(0, Column::StartTime), "1:01:0000");
    EXPECT_EQ(Cell(1, Column::StartTime), "2:01:0000");
    // Bar 2 starts at the file's signature tick 192, not at a full bar after tick 0.
    EXPECT_EQ(At(1).Ticks, 192);
    EXPECT_EQ(Cell(2, Column::StartTime), "2:03:0000");
    EXPECT_EQ(Cell(2, Column::Length), "1:0000");
    page.CommitCell(2, Column::StartTime, "3");
    // At 192 ticks a quarter note, a 6/8 bar is 576 ticks, so bar 3 starts at 192 + 576 = 768.
    // Moving the note there keeps its 192-tick length, putting its note-off at 960.
    EXPECT_EQ(store.Event(store.Last(kChain)).Ticks, 768 + 192);
    EXPECT_EQ(Cell(2, Column::StartTime), "3:01:0000");
    EXPECT_EQ(At(2).Ticks, 768);
}

}  // namespace
}  // namespace elq::ui
