// The piano roll's view without a screen: rows, time, markers, scrolling, zoom and colours.
#include <gtest/gtest.h>

#include "chains/chain_test_util.h"
#include "ui/pianoroll/roll_fixture.h"

namespace elq::pianoroll::test {
namespace {

using ViewTest = RollFixture;

TEST_F(ViewTest, FirstOpeningShowsKeys36To96) {
    const Pointer top = Note(0, 100, 96);
    const Pointer above = Note(0, 100, 97);
    const Pointer bottom = Note(0, 100, 36);
    Note(0, 100, 35);
    Open();
    EXPECT_EQ(logic.View().LowestPitch, 36);
    EXPECT_EQ(logic.Scroll().pitchValue, 30);
    ASSERT_EQ(logic.Layout().nNotesCount(), 3);  // key 35 is not drawn
    EXPECT_EQ(LabelOf(bottom).top, kGridHeight - 125);
    EXPECT_EQ(LabelOf(top).top, -5);                  // the top row, still inside the grid
    EXPECT_LT(LabelOf(above).top + kLabelHeight, 0);  // above the grid, out of sight
}

TEST_F(ViewTest, TheMouseFindsTheKeyOfTheRowBetweenTwoPitchLines) {
    Open();
    const RollView& view = logic.View();
    for (int key = 36; key <= 96; ++key) {
        const int top = LabelTop(view, key);
        // The row reaches from the pitch line above the label to the one below it.
        EXPECT_EQ(KeyAtY(view, top - 4), key);
        EXPECT_EQ(KeyAtY(view, top + kLabelHeight + 9), key);
        EXPECT_EQ(KeyOfLabelTop(view, top), key);
        EXPECT_EQ(KeyOfLabelRow(view, top), key);
    }
    EXPECT_EQ(KeyAtY(view, kGridHeight - 1), 36);  // under the lowest line
    EXPECT_EQ(KeyAtY(view, 0), 96);                // no key above the top row
}

TEST_F(ViewTest, GridOf2253TicksHasFiveMarkersAndFourBeatLines) {
    Open();
    EXPECT_DOUBLE_EQ(GridEndTick(logic.View()), 2253.75);
    const auto& markers = logic.Layout().Markers();
    ASSERT_EQ(logic.Layout().MarkerCount(), 5);
    const char* captions[] = {"1:01", "1:02", "1:03", "1:04", "2:01"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(markers[i].caption, captions[i]);
        EXPECT_TRUE(markers[i].visible);
        EXPECT_EQ(markers[i].left + markers[i].width / 2, static_cast<int>(i) * 1920);
    }
    EXPECT_EQ(logic.Layout().BeatLines(), (std::vector<int>{1920, 3840, 5760, 7680}));
}

TEST_F(ViewTest, MarkersTooCloseToTheLastShownOneAreHidden) {
    store.Header(1).Division = 120;
    logic.Layout().SetTextWidth([](const std::string&) { return 500; });
    Open();
    logic.Smaller();  // 240 twips a beat: a caption 500 wide needs 600 more to the next
    const auto& markers = logic.Layout().Markers();
    ASSERT_GE(markers.size(), 7u);
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(markers[i].visible, i % 3 == 0) << i;
}

TEST_F(ViewTest, MarkersStartAtTheFirstBeatInsideAScrolledGrid) {
    Open();
    logic.ScrollTimeTo(1);  // one step of 480 ticks
    EXPECT_EQ(logic.View().nTicksOffset, 480);
    ASSERT_GE(logic.Layout().MarkerCount(), 1);
    EXPECT_EQ(logic.Layout().Markers()[0].caption, "1:02");
    EXPECT_EQ(logic.Layout().BeatLines().front(), 1920);
}

// Beat lines count from a time signature that starts a bar inside the bar before it.
TEST_F(ViewTest, BeatLinesStartAfreshAtASignatureInsideABar) {
    elq::test::Add(store, 1, 600, kMetaTimeSignature, 3, 4);
    Open();
    std::vector<int32_t> ticks;
    std::vector<std::string> captions;
    for (const BeatMarker& m : logic.Layout().Markers()) {
        ticks.push_back(m.ticks);
        captions.push_back(m.caption);
    }
    EXPECT_EQ(ticks, (std::vector<int32_t>{0, 480, 600, 1080, 1560, 2040}));
    EXPECT_EQ(captions, (std::vector<std::string>{"1:01", "1:02", "2:01", "2:02", "2:03", "3:01"}));
    EXPECT_EQ(logic.Layout().BeatLines(), (std::vector<int>{1920, 2400, 4320, 6240, 8160}));
    logic.ScrollTimeTo(2);  // from tick 960, inside the 3/4 bar
    ASSERT_GE(logic.Layout().MarkerCount(), 1);
    EXPECT_EQ(logic.Layout().Markers()[0].caption, "2:02");
    EXPECT_EQ(logic.Layout().Markers()[0].ticks, 1080);
}

TEST_F(ViewTest, ZoomDoublesBetweenASixteenthAndThirtyTwoTwipsATick) {
    Open();
    struct Step {
        bool larger;
        double scale;
    };
    const Step steps[] = {{true, 8},       {true, 16},      {true, 32},    {true, 32},
                          {false, 16},     {false, 8},      {false, 4},    {false, 2},
                          {false, 1},      {false, 0.5},    {false, 0.25}, {false, 0.125},
                          {false, 0.0625}, {false, 0.0625}, {true, 0.125}};
    for (const Step& s : steps) {
        s.larger ? logic.Larger() : logic.Smaller();
        EXPECT_EQ(logic.View().nTimeScale, s.scale);
    }
    while (logic.View().nTimeScale < 4)
        logic.Larger();
    EXPECT_EQ(logic.Scroll().timePageStep, 9015 / (4 * 480));
    logic.SetPlaying(true);
    EXPECT_FALSE(logic.Larger());
    EXPECT_EQ(logic.View().nTimeScale, 4);
}

TEST_F(ViewTest, ShortNoteIsThirtyTwipsWide) {
    const Pointer p = Note(0, 4, 60);
    Open();
    logic.Smaller();
    EXPECT_EQ(LabelOf(p).width, 30);
    EXPECT_EQ(LabelOf(p).left, 0);
}

TEST_F(ViewTest, SelectedNotesComeFirstAndLieOnTop) {
    const Pointer other = Note(0, 480, 60, 100, 1, 1);
    const Pointer selected = Note(0, 480, 60, 100, 0, 1);
    const Pointer otherTrack = Note(100, 200, 62, 100, 0, 2);
    Open();
    ASSERT_EQ(logic.Layout().nNotesCount(), 3);
    EXPECT_EQ(logic.Layout().Label(1).tag, selected);
    EXPECT_EQ(logic.Layout().Label(1).colour, kSelectedNoteColour);
    EXPECT_EQ(LabelOf(other).colour, kOtherNoteColour);
    EXPECT_EQ(LabelOf(otherTrack).colour, kOtherNoteColour);
    EXPECT_EQ(logic.Layout().LabelAt(100, LabelOf(other).top + 10), 1);
    // Both the note-on and its note-off carry the label's number.
    EXPECT_EQ(store.Event(selected).Scratch, 1);
    EXPECT_EQ(store.Event(store.Event(selected).Partner).Scratch, 1);

    logic.SelectChannel(1);
    EXPECT_EQ(logic.Layout().Label(1).tag, other);
    logic.SelectChannel(0);
    logic.SelectTrack(2);
    EXPECT_EQ(logic.Layout().Label(1).tag, otherTrack);
}

TEST_F(ViewTest, OnlyNotesOverlappingTheGridAreDrawn) {
    Note(0, 480, 60);                           // ends at the left edge after scrolling
    const Pointer across = Note(400, 600, 61);  // begun before the left edge
    Note(480 + 2254, 5000, 62);                 // starts after the right edge
    store.SetCurrentChain(1);
    store.InsertAfter(1, store.FindPosition(700, 1), 700, 0x90, 63, 90, "", 0, 1, false);
    Open();
    logic.ScrollTimeTo(1);
    ASSERT_EQ(logic.Layout().nNotesCount(), 1);
    EXPECT_EQ(LabelOf(across).left, -80 * 4);
}

TEST_F(ViewTest, PitchScrollMovesTheLowestKey) {
    Open();
    logic.ScrollPitchTo(0);
    EXPECT_EQ(logic.View().LowestPitch, 66);
    logic.ScrollPitchTo(66);
    EXPECT_EQ(logic.View().LowestPitch, 0);
}

TEST_F(ViewTest, TimeScrollGrowsAtItsEndAndReachesTheChainsEnd) {
    Note(0, 480 * 40, 60);
    Open();
    EXPECT_EQ(logic.Scroll().timeMaximum, 40);
    logic.ScrollTimeTo(40);
    EXPECT_EQ(logic.Scroll().timeMaximum, 40 + 2 * 9015 / (4 * 480));
    EXPECT_EQ(logic.View().nTicksOffset, 40 * 480);
    // Each chain keeps its own place: another starts at its beginning, this one where it was.
    logic.Activate(2);
    EXPECT_EQ(logic.View().nTicksOffset, 0);
    logic.Activate(1);
    EXPECT_EQ(logic.View().nTicksOffset, 40 * 480);
    EXPECT_EQ(logic.Scroll().timeValue, 40);
    EXPECT_GE(logic.Scroll().timeMaximum, 40);
}

TEST_F(ViewTest, ViewIsKeptBetweenOpenings) {
    store.Header(1).Division = 96;
    Open();
    logic.Larger();
    logic.ScrollPitchTo(10);
    logic.Activate(3);  // another chain with another division starts afresh
    EXPECT_EQ(logic.View().nTimeScale, 4);
    EXPECT_EQ(logic.View().LowestPitch, 36);
    EXPECT_EQ(logic.nScrollTimeScale(), 480);
    EXPECT_EQ(logic.View().chain, 3);
    logic.Activate(1);
    EXPECT_EQ(logic.View().nTimeScale, 8);
    EXPECT_EQ(logic.View().LowestPitch, 56);
    EXPECT_EQ(logic.nScrollTimeScale(), 96);
}

TEST_F(ViewTest, PlaybackColoursSoundingNotes) {
    const Pointer selected = Note(0, 480, 60);
    const Pointer other = Note(0, 480, 62, 100, 5);
    Open();
    const int k = logic.LightNote(selected);
    EXPECT_EQ(logic.Layout().Label(k).colour, kSoundingSelectedColour);
    EXPECT_EQ(LabelOf(other).colour, kOtherNoteColour);
    logic.LightNote(other);
    EXPECT_EQ(LabelOf(other).colour, kSoundingOtherColour);
    logic.LightNote(store.Event(selected).Partner);
    logic.LightNote(store.Event(other).Partner);
    EXPECT_EQ(LabelOf(selected).colour, kSelectedNoteColour);
    EXPECT_EQ(LabelOf(other).colour, kOtherNoteColour);
    // While playing, a note begun at or before the left edge is drawn strong.
    logic.SetPlaying(true);
    logic.FillNotes();
    EXPECT_EQ(LabelOf(other).colour, kSelectedNoteColour);
}

TEST_F(ViewTest, LightingIgnoresEventsWithoutTheirLabel) {
    const Pointer shown = Note(0, 480, 60);
    const Pointer hidden = Note(0, 480, 20);  // below the grid's rows
    Open();
    store.Event(hidden).Scratch = 1;  // a stale index that belongs to another note
    EXPECT_EQ(logic.LightNote(hidden), 0);
    EXPECT_EQ(LabelOf(shown).colour, kSelectedNoteColour);
    EXPECT_EQ(logic.LightNote(kNoPointer), 0);
}

TEST_F(ViewTest, BarAndPitchTexts) {
    Open();
    EXPECT_EQ(BarText(store, logic.View(), 0), "1:01:0000");
    RollView view = logic.View();
    EXPECT_EQ(PitchText(view, 60), "C4 (60)");
    view.middleC = MiddleC::kC5;
    EXPECT_EQ(PitchText(view, 60), "C5 (60)");
    EXPECT_EQ(QuantumTime(14, 10), 10);
    EXPECT_EQ(QuantumTime(15, 10), 20);
}

}  // namespace
}  // namespace elq::pianoroll::test
