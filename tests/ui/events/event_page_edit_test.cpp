// Editing in the rows: the commit checks, writing back, type conversions, Insert and Delete.
#include "chains/chain_test_util.h"
#include "chains/musical_time.h"
#include "page_fixture.h"

namespace elq::ui {
namespace {

using test::PageTest;

// One commit: the event put in row 0, the column edited, the typed text, and the text the cell
// must show afterwards, which is the old value when the text is refused.
struct CommitCase {
    const char* name;
    int status, data1, data2;
    Column column;
    const char* typed;
    const char* shown;  // the cell afterwards
};

class CommitTest : public PageTest, public ::testing::WithParamInterface<CommitCase> {};

TEST_P(CommitTest, ChecksTheTypedText) {
    const CommitCase& c = GetParam();
    // A note-on needs AddNote so it gets a note-off partner, and a SysEx row is given the text F0
    // F7.
    if (c.status == 144) {
        AddNote(0, 480, c.data1, c.data2);
    } else {
        Add(0, c.status, c.data1, c.data2, c.status == kStatusSysEx ? "F0 F7 " : "");
    }
    page.Activate();
    page.CommitCell(0, c.column, c.typed);
    EXPECT_EQ(Cell(0, c.column), c.shown);
    // After every commit, accepted or refused, the store must still pass its consistency checks.
    elq::test::ExpectConsistent(store);
}

// Each refused text keeps the old cell: channel 17 or 0.5, velocity 0, track 128, tempo 9,
// numerator 33, denominator 3, controller 128, pitch bend 8192, meta type 81 and a signature off
// beat one. Beat 5 of bar 1 in 4/4 carries to 2:01:0000. SysEx digits are paired after spaces are
// dropped, so "43 1 0 4c" gives 43 10 4C, while the odd count of 43107 is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, CommitTest,
    ::testing::Values(
        CommitCase{"Channel17", 176, 7, 1, Column::Channel, "17", "1"},
        CommitCase{"Channel16", 176, 7, 1, Column::Channel, "16", "16"},
        CommitCase{"ChannelHalfRoundsToZero", 176, 7, 1, Column::Channel, "0.5", "1"},
        CommitCase{"Velocity0", 144, 60, 100, Column::Value2, "0", "100"},
        CommitCase{"Velocity127", 144, 60, 100, Column::Value2, "127", "127"},
        CommitCase{"Track128", 176, 7, 1, Column::Track, "128", "1"},
        CommitCase{"Track5", 176, 7, 1, Column::Track, "5", "5"},
        CommitCase{"StartBar", 176, 7, 1, Column::StartTime, "2", "2:01:0000"},
        CommitCase{"StartBeatCarries", 176, 7, 1, Column::StartTime, "1:5:0", "2:01:0000"},
        CommitCase{"Length", 144, 60, 100, Column::Length, "3", "3:0000"},
        CommitCase{"LengthUnreadable", 144, 60, 100, Column::Length, "abc", "1:0000"},
        CommitCase{"PitchBendLow", 224, 0, 64, Column::Value1, "-8192", "-8192"},
        CommitCase{"PitchBendHigh", 224, 0, 64, Column::Value1, "8192", "0"},
        CommitCase{"Tempo9", kMetaTempo, 120, 0, Column::Value1, "9", "120"},
        CommitCase{"Tempo250", kMetaTempo, 120, 0, Column::Value1, "250", "250"},
        CommitCase{"Numerator33", kMetaTimeSignature, 4, 4, Column::Value1, "33", "4"},
        CommitCase{"Denominator3", kMetaTimeSignature, 4, 4, Column::Value2, "3", "4"},
        CommitCase{"Denominator8", kMetaTimeSignature, 4, 4, Column::Value2, "8", "8"},
        CommitCase{"Controller128", 176, 7, 1, Column::Value1, "128", "7"},
        CommitCase{"SysExTidied", kStatusSysEx, 0, 0, Column::Value1, "43 1 0 4c", "43 10 4C "},
        CommitCase{"SysExIncomplete", kStatusSysEx, 0, 0, Column::Value1, "43107", "F0 F7 "},
        CommitCase{"MetaType", 127, 0, 0, Column::Value2, "9", "9"},
        CommitCase{"MetaTypeOfTempoRefused", 127, 0, 0, Column::Value2, "81", "127"},
        CommitCase{"SignatureOffBeatOne", kMetaTimeSignature, 4, 4, Column::StartTime, "3:02:0000",
                   "1:01:0000"},
        CommitCase{"SignatureOnBarThree", kMetaTimeSignature, 4, 4, Column::StartTime, "3",
                   "3:01:0000"}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused channel leaves the status at 178 (channel 3) and records no undo step. The valid
// channel 1 gives 176 and one undo step.
TEST_F(PageTest, InvalidValueWritesTheRowBackUnchanged) {
    const Pointer p = Add(0, 176 + 2, 7, 1);
    page.Activate();
    page.CommitCell(0, Column::Channel, "17");
    EXPECT_EQ(store.Event(p).Status, 178);
    EXPECT_FALSE(history.CanUndo(kChain));
    page.CommitCell(0, Column::Channel, "1");
    EXPECT_EQ(store.Event(p).Status, 176);
    EXPECT_TRUE(history.CanUndo(kChain));
}

// The note runs from 0 to 480 on track 2. Bar 2 in 4/4 at 480 ticks a beat is tick 1920, and the
// note-off keeps its 480-tick distance, landing at 2400.
TEST_F(PageTest, NoteStartMovesBothAndLengthOnlyTheNoteOff) {
    AddNote(0, 480, 64, 90, 0, 2);
    page.Activate();
    page.CommitCell(0, Column::StartTime, "2");
    ASSERT_EQ(Cell(0, Column::StartTime), "2:01:0000");
    Pointer on = Row(0).pointer;
    EXPECT_EQ(store.Event(on).Ticks, 1920);
    EXPECT_EQ(store.Event(store.Event(on).Partner).Ticks, 2400);
    EXPECT_EQ(Cell(0, Column::Length), "1:0000");
    // Length 2:240 is 2 * 480 + 240 = 1200 ticks, so only the note-off moves, to 1920 + 1200 =
    // 3120.
    page.CommitCell(0, Column::Length, "2:240");
    on = Row(0).pointer;
    EXPECT_EQ(store.Event(on).Ticks, 1920);
    EXPECT_EQ(store.Event(store.Event(on).Partner).Ticks, 1920 + 1200);
    EXPECT_EQ(store.Event(on).Track, 2);
    elq::test::ExpectConsistent(store);
}

// Choosing a pitch also changes the note-off's data1, and a later velocity commit must not bring
// the old pitch back.
TEST_F(PageTest, PitchChosenThenVelocityTypedKeepsThePitch) {
    const Pointer on = AddNote(0, 480, 60, 100);
    page.Activate();
    page.ChoosePitch(0, 67);
    EXPECT_EQ(Cell(0, Column::Value1), "G4");
    EXPECT_EQ(store.Event(store.Event(on).Partner).Data1, 67);
    page.CommitCell(0, Column::Value2, "80");
    EXPECT_EQ(store.Event(Row(0).pointer).Data1, 67);
    EXPECT_EQ(store.Event(Row(0).pointer).Data2, 80);
    EXPECT_TRUE(store.Header(kChain).Changed);
}

// Channel 10 is nibble 9. The note-on and its note-off both get it, and both get the new track.
TEST_F(PageTest, ChannelAndTrackOfANoteReachItsNoteOff) {
    const Pointer on = AddNote(0, 480, 60, 100);
    page.Activate();
    page.CommitCell(0, Column::Channel, "10");
    page.CommitCell(0, Column::Track, "4");
    const ChainEvent& off = store.Event(store.Event(Row(0).pointer).Partner);
    EXPECT_EQ(store.Event(on).Status, 144 + 9);
    EXPECT_EQ(off.Status, 128 + 9);
    EXPECT_EQ(off.Track, 4);
}

TEST_F(PageTest, PitchBendAndTimeSignatureWrittenInPlace) {
    const Pointer bend = Add(0, 224, 0, 64);
    Add(0, kMetaTimeSignature, 4, 4);
    page.Activate();
    // -8192 is stored as data1 0 and data2 0, and 8191 as 127 and 127: the two 7-bit halves of the
    // bend value.
    page.CommitCell(0, Column::Value1, "-8192");
    EXPECT_EQ(store.Event(bend).Data1, 0);
    EXPECT_EQ(store.Event(bend).Data2, 0);
    page.CommitCell(0, Column::Value1, "8191");
    EXPECT_EQ(store.Event(bend).Data1, 127);
    EXPECT_EQ(store.Event(bend).Data2, 127);
    // 6/8 in the chain, 3/4 in its twin in the map.
    const int row = Cell(0, Column::Type) == "TimeSign" ? 0 : 1;
    page.CommitCell(row, Column::Value1, "6");
    // The numerator commit may move the row, so the denominator goes to the row under the cursor.
    page.CommitCell(page.CursorLine(), Column::Value2, "8");
    const ChainEvent& sig = store.Event(Row(page.CursorLine()).pointer);
    ASSERT_EQ(sig.Status, kMetaTimeSignature);
    EXPECT_EQ(sig.Data1, 6);
    EXPECT_EQ(sig.Data2, 8);
    const ChainEvent& twin = store.Event(sig.Partner);
    // The twin lives in chain kChain + 20 and must stay the only event there.
    EXPECT_EQ(twin.Chain, kChain + 20);
    EXPECT_EQ(twin.Data1, 3);
    EXPECT_EQ(twin.Data2, 4);
    EXPECT_EQ(elq::test::Events(store, kChain + 20).size(), 1u);
}

// The signature at 1920 comes after three controllers, so it is row 3. Moving it to beat 2 of bar
// 3 is refused and the twin stays at 1920. Bar 3 in 4/4 is tick 3840, and both events move there.
TEST_F(PageTest, SignatureMovesWithItsTwin) {
    AddControllers(3);
    Add(1920, kMetaTimeSignature, 3, 4);
    page.Activate();
    page.SetCursor(3);
    page.CommitCell(3, Column::StartTime, "3:02:0000");
    EXPECT_EQ(store.Event(store.First(kChain + 20)).Ticks, 1920);
    page.CommitCell(3, Column::StartTime, "3:01:0000");
    const ChainEvent& sig = store.Event(Row(page.CursorLine()).pointer);
    EXPECT_EQ(sig.Status, kMetaTimeSignature);
    EXPECT_EQ(sig.Ticks, 3840);
    EXPECT_EQ(store.Event(sig.Partner).Ticks, 3840);
    EXPECT_EQ(elq::test::Events(store, kChain + 20).size(), 1u);
    elq::test::ExpectConsistent(store);
}

// 4/4 for two bars, then 3/4, with notes on every beat after it.
TEST_F(PageTest, ASignatureTypedOntoABarLandsOnThatBarAndMovesNothingElse) {
    // The 3/4 signature starts bar 3 at tick 3840. Twenty notes of 240 ticks follow it, one beat
    // apart.
    Add(3840, kMetaTimeSignature, 3, 4);
    for (int32_t t = 3840; t < 3840 + 20 * 480; t += 480)
        AddNote(t, t + 240);
    auto noteTicks = [&] {
        std::vector<int32_t> ticks;
        for (Pointer p : elq::test::Events(store, kChain)) {
            if (store.Event(p).Status != kMetaTimeSignature) ticks.push_back(store.Event(p).Ticks);
        }
        return ticks;
    };
    const std::vector<int32_t> before = noteTicks();
    page.Activate();
    ASSERT_EQ(Cell(0, Column::Type), "TimeSign");
    // Bar 5 is counted with the 3/4 gone from bar 3, so it starts at 4 * 1920 = 7680, and the
    // notes keep their ticks.
    page.CommitCell(0, Column::StartTime, "5");
    // Bar 5 as the list counted it: four bars of 4/4 once the 3/4 has left bar 3.
    const ChainEvent& twin = store.Event(store.First(kChain + 20));
    EXPECT_EQ(twin.Ticks, 4 * 1920);
    EXPECT_EQ(store.Event(twin.Partner).Ticks, 4 * 1920);
    EXPECT_EQ(TicksToBarText(store, kChain, twin.Ticks), "5:01:0000");
    EXPECT_EQ(noteTicks(), before);
    elq::test::ExpectConsistent(store);
}

TEST_F(PageTest, AnUnreadableTimeIsRefusedWithAReason) {
    const Pointer p = Add(1920, 176, 7, 1);
    page.Activate();
    page.CommitCell(0, Column::StartTime, "abc");
    EXPECT_EQ(store.Event(p).Ticks, 1920);
    EXPECT_EQ(Cell(0, Column::StartTime), "2:01:0000");
    // TimeRefusal returns the message for unreadable text and an empty string for readable text,
    // without needing a row.
    EXPECT_EQ(EventPage::TimeRefusal(Column::StartTime, "abc"),
              "\"abc\" is not a time. Type the bar, the beat and the tick, as in 5:01:0000.");
    // All of these forms are read: a bare bar, leading spaces, a carried beat, a trailing colon,
    // the &H prefix and a leading dot.
    for (const char* readable : {"2", " 3:2", "1:5:0", "2:", "&H10", ".5"})
        EXPECT_EQ(EventPage::TimeRefusal(Column::StartTime, readable), "") << readable;
    // An empty text, or letters where digits belong, is refused for the Length column too.
    for (const char* unreadable : {"", "x2", "2:b", "2:01:z"})
        EXPECT_NE(EventPage::TimeRefusal(Column::Length, unreadable), "") << unreadable;
}

TEST_F(PageTest, AnEditThatRunsOutOfRecordsLeavesTheChainAsItWas) {
    AddNote(0, 480, 60, 100);
    AddNote(480, 960, 62, 100);
    page.Activate();
    const std::vector<int32_t> before = elq::test::TicksOf(store, kChain);
    store.SetPoolLimit(store.PoolTop() + 1);  // the copy's note-on fits, its note-off not
    // Copying a note needs two records. With room for only one, the whole copy is dropped and the
    // ticks stay as they were.
    page.KeyInsert();
    EXPECT_EQ(elq::test::TicksOf(store, kChain), before);
    // TakeFailure hands out the message once and returns empty after that.
    EXPECT_NE(page.TakeFailure(), "");
    EXPECT_EQ(page.TakeFailure(), "");
    EXPECT_FALSE(Row(0).Empty());
    elq::test::ExpectConsistent(store);
}

// An undo whose events no longer fit says why and leaves the chain as it is.
TEST_F(PageTest, AnUndoThatDoesNotFitIsReportedNotThrown) {
    AddNote(0, 480, 60, 100);
    page.Activate();
    page.KeyDelete();
    ASSERT_TRUE(elq::test::TicksOf(store, kChain).empty());
    store.AddNote(1, 0, 0, 480, 60, 1, 1);  // takes the freed records
    // The event limit leaves no room for the deleted note to come back.
    store.SetMaxEvents(store.PoolTop() - kFreeListHead);
    // UndoEdit returns true and leaves the reason pending even though nothing was restored, and
    // the undo step stays in the history.
    EXPECT_TRUE(page.UndoEdit());  // the page is shown again, with the reason
    EXPECT_EQ(page.TakeFailure(),
              "The undo could not be made: Out of memory for events. The chain is as it was "
              "before it.");
    EXPECT_TRUE(elq::test::TicksOf(store, kChain).empty());
    EXPECT_TRUE(history.CanUndo(kChain));
    elq::test::ExpectConsistent(store);
}

TEST_F(PageTest, TextsAreWrittenBackByteForByte) {
    const Pointer p = Add(0, kMetaMarker, 0, 0, "Verse");
    page.Activate();
    // Text holding a non-ASCII byte comes back as the same bytes, with no encoding conversion.
    page.CommitCell(0, Column::Value1, "Caf\xe9");
    EXPECT_EQ(store.Event(p).Text, "Caf\xe9");
}

TEST_F(PageTest, NoteToControllerAndBack) {
    // The note from 480 to 960 is on channel nibble 3.
    AddNote(480, 960, 60, 100, 3);
    page.Activate();
    // Turning a note into a controller drops its note-off, keeps the channel nibble (176 + 3) and
    // clears Partner.
    page.ChooseType(0, "Controller");
    EXPECT_EQ(elq::test::Events(store, kChain).size(), 1u);
    const ChainEvent& e = store.Event(Row(0).pointer);
    EXPECT_EQ(e.Status, 176 + 3);
    EXPECT_EQ(e.Partner, 0);
    // Turning it back creates a new note-off on the same channel at the same tick, so the note's
    // length is 0:0000.
    page.ChooseType(0, "Note");
    EXPECT_EQ(elq::test::Events(store, kChain).size(), 2u);
    EXPECT_EQ(Cell(0, Column::Length), "0:0000");
    EXPECT_EQ(store.Event(e.Partner).Status, 128 + 3);
    elq::test::ExpectConsistent(store);
}

TEST_F(PageTest, ConversionsToMetaAndTimeSignature) {
    Add(0, kMetaMarker, 60, 3, "x");
    Add(10, 176, 60, 8);
    page.Activate();
    // The Meta conversion clears the marker text and uses status 127, which Value2 shows as the
    // meta type.
    page.ChooseType(0, "Meta");
    EXPECT_EQ(store.Event(Row(0).pointer).Status, 127);
    EXPECT_EQ(store.Event(Row(0).pointer).Text, "");
    EXPECT_EQ(Cell(0, Column::Value2), "127");
    // Data1 60 and data2 3 do not form a signature, so the TimeSign conversion gives 4/4. It also
    // links the row to a new twin that points back at it.
    page.ChooseType(0, "TimeSign");
    const ChainEvent& sig = store.Event(Row(0).pointer);
    EXPECT_EQ(sig.Status, kMetaTimeSignature);
    EXPECT_EQ(sig.Data1, 4);
    EXPECT_EQ(sig.Data2, 4);  // 3 is no power of two
    EXPECT_EQ(store.Event(sig.Partner).Partner, Row(0).pointer);
    page.SetCursor(1);
    // The controller with 60 over 8 at tick 10 becomes 4/8. A signature off a bar start begins a
    // new bar, so it shows as 2:01:0000 while its tick stays 10.
    page.ChooseType(1, "TimeSign");
    // 60 over 8 becomes 4/8; ten ticks into bar 1 it stays there and starts bar 2.
    EXPECT_EQ(Cell(0, Column::StartTime), "1:01:0000");
    EXPECT_EQ(Cell(1, Column::StartTime), "2:01:0000");
    EXPECT_EQ(elq::test::TicksOf(store, kChain), (std::vector<int32_t>{0, 10}));
    EXPECT_EQ(elq::test::Events(store, kChain + 20).size(), 2u);
    elq::test::ExpectConsistent(store);
}

TEST_F(PageTest, TrackNameGoesBeforeTheEventsOfItsTime) {
    Add(0, 176, 7, 1);
    Add(0, kMetaMarker, 0, 0, "name");
    page.Activate();
    page.SetCursor(1);
    // A TrackName sorts ahead of the other events at its tick, so both the row and the cursor move
    // to row 0.
    page.ChooseType(1, "TrackName");
    EXPECT_EQ(Cell(0, Column::Type), "TrackName");
    EXPECT_EQ(Cell(0, Column::Value1), "name");
    EXPECT_EQ(page.CursorLine(), 0);
}

TEST_F(PageTest, InsertOnAnEmptyListCreatesMiddleC) {
    page.Activate();
    // Insert on an empty list makes a note C4 with velocity 100 and length 0 at 1:01:0000, on
    // channel 1 and track 1. One undo removes it again.
    page.KeyInsert();
    const std::vector<std::string> cells = {"1:01:0000", "1", "1", "Note", "C4", "100", "0:0000"};
    for (int c = 0; c < kColumns; ++c)
        EXPECT_EQ(Row(0).cells[size_t(c)], cells[size_t(c)]);
    EXPECT_TRUE(store.Header(kChain).Changed);
    EXPECT_TRUE(page.UndoEdit());
    EXPECT_EQ(ShownRows(), 0);
    EXPECT_TRUE(page.RedoEdit());
    EXPECT_EQ(ShownRows(), 1);
}

TEST_F(PageTest, InsertCopiesTheCursorRowAboveIt) {
    // The controllers at ticks 10 to 300 put the note at 295 after the 29th of them. Page Down
    // shows the 27th event first, so the note is row 3.
    AddControllers(30);
    AddNote(295, 400, 62, 77, 5, 2);  // the 30th listed event
    page.Activate();
    page.KeyPageDown();
    page.SetCursor(3);
    ASSERT_EQ(Cell(3, Column::Type), "Note");
    const Pointer original = Row(3).pointer;
    page.KeyInsert();
    // The copy takes the cursor row and pushes the original to row 4, and it gets a note-off of
    // its own.
    EXPECT_EQ(page.CursorLine(), 3);
    EXPECT_NE(Row(3).pointer, original);
    EXPECT_EQ(Row(4).pointer, original);
    for (int c = 0; c < kColumns; ++c)
        EXPECT_EQ(Row(3).cells[size_t(c)], Row(4).cells[size_t(c)]);
    EXPECT_NE(store.Event(Row(3).pointer).Partner, store.Event(original).Partner);
    elq::test::ExpectConsistent(store);
}

TEST_F(PageTest, InsertOnRowZeroAndOfASignature) {
    Add(0, kMetaTimeSignature, 3, 4);
    page.Activate();
    // With the signature on row 0, Insert copies the signature and also its twin.
    page.KeyInsert();
    EXPECT_EQ(ShownRows(), 2);
    EXPECT_EQ(elq::test::Events(store, kChain + 20).size(), 2u);
    EXPECT_EQ(page.CursorLine(), 0);
    elq::test::ExpectConsistent(store);
}

TEST_F(PageTest, DeleteAtThePageEdges) {
    // 27 controllers fill one page of 26 rows and leave one for a second page.
    AddControllers(27);
    page.Activate();
    page.KeyPageDown();
    ASSERT_EQ(ShownRows(), 1);
    page.KeyDelete();  // the only row of the last page: the event before it shows
    EXPECT_EQ(ShownRows(), 1);
    EXPECT_EQ(At(0).Data2, 26);
    page.SetCursor(0);
    // Jumping to bar 1 shows the 26 remaining controllers. Deleting the last row leaves 25, and
    // the cursor moves up to row 24.
    page.CommitJump("1");
    page.SetCursor(kLastRow);
    page.KeyDelete();
    EXPECT_EQ(ShownRows(), 25);
    EXPECT_EQ(page.CursorLine(), 24);
    page.SetCursor(0);
    page.KeyDelete();  // row 1 moves up
    EXPECT_EQ(At(0).Data2, 2);
    EXPECT_TRUE(store.Header(kChain).Changed);
    // Deleting the top row until nothing is shown empties the chain.
    while (ShownRows() > 0)
        page.KeyDelete();
    EXPECT_TRUE(elq::test::Events(store, kChain).empty());
}

TEST_F(PageTest, DeleteTakesTheNoteOffAndTheTwin) {
    AddNote(0, 10);
    Add(1920, kMetaTimeSignature, 3, 4);
    page.Activate();
    // The first Delete takes the note and its note-off, the second the signature and its twin.
    // Undo restores the signature with one twin.
    page.KeyDelete();
    page.KeyDelete();
    EXPECT_TRUE(elq::test::Events(store, kChain).empty());
    EXPECT_TRUE(elq::test::Events(store, kChain + 20).empty());
    EXPECT_TRUE(page.UndoEdit());
    EXPECT_EQ(elq::test::Events(store, kChain + 20).size(), 1u);
    EXPECT_EQ(ShownRows(), 1);
}

// After an undo the cursor is on the event the step brought back or changed, wherever it was
// before, so that a following Delete removes that event.
TEST_F(PageTest, UndoPutsTheCursorOnTheEditedEvent) {
    AddControllers(4);
    page.Activate();
    page.SetCursor(1);
    page.KeyDelete();  // the second controller
    // Row 1 now shows controller 3. Undo brings controller 2 back and puts the cursor on row 1,
    // although it was on row 2.
    ASSERT_EQ(At(1).Data2, 3);
    page.SetCursor(2);
    EXPECT_TRUE(page.UndoEdit());
    EXPECT_EQ(page.CursorLine(), 1);
    EXPECT_EQ(At(page.CursorLine()).Data2, 2);
    EXPECT_TRUE(page.RedoEdit());
    EXPECT_EQ(At(page.CursorLine()).Data2, 3);  // redone, the cursor stays where it was

    // A value changed, then the cursor moved away: undo comes back to it.
    page.SetCursor(2);
    // After the redo, row 2 holds controller 4.
    page.CommitCell(2, Column::Value2, "50");
    ASSERT_EQ(At(2).Data2, 50);
    page.SetCursor(0);
    EXPECT_TRUE(page.UndoEdit());
    EXPECT_EQ(page.CursorLine(), 2);
    EXPECT_EQ(At(2).Data2, 4);

    // An event moved later: undo finds it back at its time.
    page.SetCursor(0);
    // Beat 4 of bar 1 is tick 1440, later than the other controllers, so controller 1 leaves row
    // 0. Undo puts it back at tick 10 with the cursor on it.
    page.CommitCell(0, Column::StartTime, "1:04:0000");
    ASSERT_EQ(At(0).Data2, 3);
    page.SetCursor(1);
    EXPECT_TRUE(page.UndoEdit());
    EXPECT_EQ(page.CursorLine(), 0);
    EXPECT_EQ(At(0).Data2, 1);
}

// The chain changed under the page: it starts again where its first row was.
TEST_F(PageTest, ReloadKeepsThePlaceWhenTheChainChangesUnderIt) {
    AddControllers(40);
    page.Activate();
    // Tick 100 belongs to the 10th controller, so it becomes row 0, and the cursor on row 3 is on
    // controller 13.
    page.CommitJump("1:01:0100");  // the 10th controller first
    page.SetCursor(3);
    Pointer first = Row(0).pointer;
    store.RemoveEvent(first, true, true);  // another window deletes the first row's event
    // Reload restarts at the next event, controller 11, and the cursor stays on controller 13, now
    // row 2.
    page.Reload();
    EXPECT_EQ(At(0).Data2, 11);
    EXPECT_EQ(page.CursorLine(), 2);  // still on controller 13
    EXPECT_EQ(At(2).Data2, 13);
}

TEST_F(PageTest, EditorsByColumnAndType) {
    // Only the note-on of the note is listed, so row 0 is the note, row 1 the tempo, row 2 the
    // patch change, and row 3 is empty.
    AddNote(0, 10);
    Add(1, kMetaTempo, 100);
    Add(2, 192, 1);
    page.Activate();
    EXPECT_EQ(page.EditorFor(0, Column::Value1), EditorKind::PitchList);
    EXPECT_EQ(page.EditorFor(0, Column::Length), EditorKind::Text);
    EXPECT_EQ(page.EditorFor(0, Column::Type), EditorKind::TypeList);
    EXPECT_EQ(page.EditorFor(1, Column::Channel), EditorKind::None);
    // A tempo row has no channel, Value2 or length to edit.
    EXPECT_EQ(page.EditorFor(1, Column::Value2), EditorKind::None);
    EXPECT_EQ(page.EditorFor(1, Column::Length), EditorKind::None);
    EXPECT_EQ(page.EditorFor(2, Column::Value1), EditorKind::PatchList);
    EXPECT_EQ(page.EditorFor(3, Column::StartTime), EditorKind::None);
    EXPECT_EQ(EventPage::TypeNames().front(), "ChanAft");
    EXPECT_EQ(EventPage::TypeNames().back(), "TrackName");
}

}  // namespace
}  // namespace elq::ui
