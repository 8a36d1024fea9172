/*
 * Tests which chain events the event list shows under an EventFilter. Each parameter case inserts
 * one event into a fresh ChainStore and lets an optional setter change a default filter. It then
 * checks ListedEvent against the expected answer. A separate test checks that ResetEventFilter
 * brings a changed filter back to the default state.
 */
#include "ui/events/event_filter.h"

#include <gtest/gtest.h>

#include <functional>

#include "chains/chain_store.h"

namespace elq::ui {
namespace {

struct FilterCase {
    const char* name;
    // Status and data bytes of the inserted event in MIDI form; -1 stands for SysEx and small
    // numbers such as 4 or 5 for meta types.
    int status, data1, data2, track;
    // Optional filter change. Under the default filter a note-on with velocity is listed, while a
    // note-off or a note-on with velocity 0 is not.
    std::function<void(EventFilter&)> set;
    bool listed;
};

class ListedEventTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ListedEventTest, FollowsTheSwitchesAndLists) {
    const FilterCase& c = GetParam();
    ChainStore store;
    const Pointer p = store.InsertAfter(1, 1, 0, c.status, c.data1, c.data2, "", 0, c.track, false);
    EventFilter f;
    // Calling an empty std::function throws std::bad_function_call, so cases without a setter skip
    // the call.
    if (c.set) c.set(f);
    EXPECT_EQ(ListedEvent(store, f, p), c.listed);
}

// With ChannelFilter 0, status 145 (channel nibble 1) is hidden, while tempo 81 and SysEx -1 pass
// because they carry no channel. ControllerFilter 7 hides controller 10 but not a note whose data1
// happens to be 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListedEventTest,
    ::testing::Values(
        FilterCase{"NoteOn", 144, 60, 100, 1, {}, true},
        FilterCase{"NotesOff", 144, 60, 100, 1, [](EventFilter& f) { f.ShowNotes = false; }, false},
        FilterCase{"NoteOffNever", 128, 60, 0, 1, {}, false},
        FilterCase{"ZeroVelocityNever", 144, 60, 0, 1, {}, false},
        FilterCase{"TempoOtherTrack", 81, 120, 0, 1, [](EventFilter& f) { f.TrackFilter = 2; },
                   false},
        FilterCase{"MetaAnyChannel", 81, 120, 0, 1, [](EventFilter& f) { f.ChannelFilter = 0; },
                   true},
        FilterCase{"SysExAnyChannel", -1, 0, 0, 1, [](EventFilter& f) { f.ChannelFilter = 0; },
                   true},
        FilterCase{"OtherChannel", 145, 60, 1, 1, [](EventFilter& f) { f.ChannelFilter = 0; },
                   false},
        FilterCase{"Controller7Chosen", 176, 7, 1, 1,
                   [](EventFilter& f) { f.ControllerFilter = 7; }, true},
        FilterCase{"Controller10Hidden", 176, 10, 1, 1,
                   [](EventFilter& f) { f.ControllerFilter = 7; }, false},
        FilterCase{"ControllersOffWinsOverChoice", 176, 7, 1, 1,
                   [](EventFilter& f) {
                       // Setting both shows that ShowControllers false hides controller 7 even
                       // though ControllerFilter picks it.
                       f.ControllerFilter = 7;
                       f.ShowControllers = false;
                   },
                   false},
        FilterCase{"ControllerChoiceSparesNotes", 144, 7, 1, 1,
                   [](EventFilter& f) { f.ControllerFilter = 7; }, true},
        FilterCase{"Meta4IsOtherMeta", 4, 0, 0, 1, [](EventFilter& f) { f.ShowOtherMeta = false; },
                   false},
        FilterCase{"SystemCodeIsOtherMeta", 242, 0, 0, 1,
                   [](EventFilter& f) { f.ShowOtherMeta = false; }, false},
        FilterCase{"Lyrics", 5, 0, 0, 1, [](EventFilter& f) { f.ShowLyrics = false; }, false},
        FilterCase{"TimeSign", 88, 4, 4, 1, [](EventFilter& f) { f.ShowTimeSignature = false; },
                   false},
        FilterCase{"PitchBend", 224, 0, 64, 1, [](EventFilter& f) { f.ShowPitchBend = false; },
                   false},
        FilterCase{"PolyAft", 160, 60, 9, 1, [](EventFilter& f) { f.ShowPolyAftertouch = false; },
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EventFilter, ResetSwitchesEverythingOn) {
    EventFilter f;
    f.ShowSysEx = false;
    f.TrackFilter = 3;
    f.ControllerFilter = 1;
    ResetEventFilter(f);
    // The reset filter must compare equal to a default-constructed one. Its channel filter is then
    // kAll, not a single channel.
    EXPECT_EQ(f, EventFilter{});
    EXPECT_TRUE(f.ShowMarker);
    EXPECT_EQ(f.ChannelFilter, EventFilter::kAll);
}

}  // namespace
}  // namespace elq::ui
