/*
 * Runs Playback on chain 1 of a ChainStore and reads every send time from a FakeClock, so expected
 * times come out exact in microseconds. Start returns only when playback ends, whether at the
 * chain's end or through Stop. Between events it calls the pump, which lets a test act mid-play,
 * and it reports progress to the view. The tests derive send times from ticks, the division and
 * tempo events. They cover seeking to the view's start tick, stopping, slow system exclusive sends
 * at tick 0, and how often the view is updated. Each run that starts on a chain ends with one
 * Silence.
 */
#include "playback/playback.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/clock.h"
#include "base/event_pump.h"
#include "chains/chain_store.h"
#include "chains/chain_test_util.h"
#include "chains/musical_time.h"
#include "chains/smf_reader.h"
#include "chains/smf_test_files.h"
#include "midi/short_message.h"
#include "recording_sender.h"

namespace elq {
namespace {

// Counts its calls and runs an optional hook. A test uses the hook to stop playback or sample the
// view in the editors' turn between events.
class ScriptedPump : public EventPump {
  public:
    void ProcessEvents() override {
        ++calls;
        if (onPump) onPump();
    }
    int calls = 0;
    std::function<void()> onPump;
};

class RecordingView : public PlaybackView {
  public:
    int32_t PlaybackStartTick() override { return startTick; }
    // Each shown tick is paired with the clock time at which it was shown. The constructor must
    // set clock before any Start, or this dereferences null.
    void ShowPlayingTime(int32_t tick) override { times.push_back({clock->NowUs(), tick}); }
    void ShowPlayingBar(int64_t measure) override { lastBar = measure; }
    void EventPlayed(Pointer event) override { played.push_back(event); }
    void PlaybackStopped() override { ++stopped; }

    Clock* clock = nullptr;
    int32_t startTick = 0;
    std::vector<std::pair<int64_t, int32_t>> times;
    int64_t lastBar = 0;
    std::vector<Pointer> played;
    int stopped = 0;
};

// The expected times below are offsets from this value.
constexpr int kStart = 1'000'000;  // the fake clock's start, in µs

class PlaybackTest : public ::testing::Test {
  protected:
    PlaybackTest() { view.clock = &clock; }

    // Every helper writes to chain 1, the chain each test plays.
    Pointer Add(int32_t ticks, int status, int d1 = 0, int d2 = 0) {
        return test::Add(store, 1, ticks, status, d1, d2);
    }
    Pointer AddSysEx(int32_t ticks, const std::string& hex) {
        // The text is placed at the position that FindPosition gives for its tick. Its hex text is
        // what SendHexText later receives.
        return store.InsertAfter(1, store.FindPosition(ticks, 1), ticks, kStatusSysEx, 0, 0, hex, 0,
                                 0, false);
    }
    // Milliseconds after the start at which each short message went out, by its data 1.
    std::vector<std::pair<int, int64_t>> ShortTimes() const {
        std::vector<std::pair<int, int64_t>> out;
        for (const auto& sent : sender.sent) {
            if (sent.hexText.empty()) {
                // Entries with hex text are skipped. Integer division truncates to whole
                // milliseconds, so 201.04 ms becomes 201.
                out.push_back({ShortData1(sent.packed), (sent.timeUs - kStart) / 1000});
            }
        }
        return out;
    }

    FakeClock clock{kStart};
    ChainStore store;
    test::RecordingSender sender{clock};
    ScriptedPump pump;
    RecordingView view;
    Playback playback{store, sender, clock, pump};
};

// At 120 bpm and 480 ticks a beat, tick 480 falls at 500 ms. The tempo of 60 at that tick makes
// 960 fall at 500 + 1000 = 1500 ms, and 1200 at 1500 + 240/480 × 1000 = 2000 ms. The tempo event
// counts among the five events played.
TEST_F(PlaybackTest, EventsGoOutAtTheirTimesFollowingTempoEvents) {
    store.Header(1).Division = 480;
    Add(0, 0x90, 1, 100);
    Add(480, 0x90, 2, 100);
    Add(480, kMetaTempo, 60);
    Add(960, 0x90, 3, 100);
    Add(1200, 0x80, 4, 0);
    playback.Start(1, view);
    EXPECT_EQ(ShortTimes(),
              (std::vector<std::pair<int, int64_t>>{{1, 0}, {2, 500}, {3, 1500}, {4, 2000}}));
    EXPECT_EQ(playback.Tempo(), 60);
    EXPECT_FALSE(playback.Playing());
    EXPECT_EQ(sender.silences, 1);
    EXPECT_EQ(view.stopped, 1);
    EXPECT_EQ(view.played.size(), 5u);
    EXPECT_EQ(store.Header(1).Cursor, 1);  // the chain's head: played to its end
}

// The expected time is one beat at 60000 / tempo ms, rounded. For example, 9 gives 6666.7, so
// 6667, and 251 gives 239.04, so 239. A tempo of 0 or -5 leaves 120 bpm in force, which gives 500.
TEST_F(PlaybackTest, EveryPositiveTempoPlaysAndOthersAreIgnored) {
    // One tick at 120 bpm (1 ms), then 480 ticks at the new tempo.
    const std::pair<int, int64_t> cases[] = {{300, 1 + 200}, {1000, 1 + 60}, {32767, 1 + 2},
                                             {251, 1 + 239}, {9, 1 + 6667},  {1, 1 + 60000},
                                             {250, 1 + 240}, {0, 1 + 500},   {-5, 1 + 500}};
    for (const auto& [tempo, spacingMs] : cases) {
        // The chain and the recorded sends are reset for each case, so ShortTimes sees only this
        // case's two notes.
        store.ClearChain(1);
        sender.sent.clear();
        Add(0, 0x90, 1, 1);
        Add(1, kMetaTempo, tempo);  // one at the start position would be taken by the seek
        Add(481, 0x90, 2, 1);
        playback.Start(1, view);
        ASSERT_EQ(ShortTimes().size(), 2u) << tempo;
        EXPECT_EQ(ShortTimes()[1].second - ShortTimes()[0].second, spacingMs) << tempo;
    }
}

TEST_F(PlaybackTest, FastestTempoOfAFilePlaysEveryEventOnceWithoutHanging) {
    // After a first controller, a tempo of 1 microsecond per quarter note, then 4999 more
    // controllers a tick apart.
    std::string track = test::Bytes({0x00, 0xB0, 7, 0, 0x01, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x01});
    for (int i = 1; i < 5000; ++i)
        track += test::Bytes({0x01, 0xB0, 7, i % 128});
    // The tempo bytes 00 00 01 give one microsecond a quarter note. Each following controller is
    // one tick later, with delta 0x01.
    ReadMidiBytes(store, 1, test::MidiFile(0, 960, {track + test::kEndOfTrack}), "fast.mid");
    playback.Start(1, view);
    EXPECT_EQ(playback.Tempo(), 60'000'000);  // the file's own microsecond, not the shown tempo
    ASSERT_EQ(sender.sent.size(), 5000u);
    for (size_t i = 1; i < sender.sent.size(); ++i)
        ASSERT_GE(sender.sent[i].timeUs, sender.sent[i - 1].timeUs);
    // 1 tick at 120 bpm, then 5000 ticks of 960 a beat at 1 microsecond a beat: 1 ms.
    EXPECT_NEAR(static_cast<double>(clock.NowUs() - kStart), 1'000.0, 1'000.0);
    // The whole play lasts about a millisecond, which is far below the 90 ms between time
    // displays.
    EXPECT_LE(view.times.size(), 1u);
    EXPECT_EQ(sender.silences, 1);
}

// 710143 microseconds a quarter note (84.49 a minute) show as 84 quarter notes per minute; 100
// quarter notes last 71.0143 s, not the 71.43 s of the shown tempo. After the tempo is changed in
// the chain, the shown one counts.
TEST_F(PlaybackTest, TempoFromAFilePlaysToTheMicrosecond) {
    // The delta 0x83 0x10 is 3 × 128 + 16 = 400 ticks, which at a division of 4 is 100 quarter
    // notes.
    const std::string track = test::Bytes({0x00, 0xFF, 0x51, 0x03, 0x0A, 0xD5, 0xFF, 0x00, 0x90, 1,
                                           1, 0x83, 0x10, 0x90, 2, 1}) +
                              test::kEndOfTrack;
    ASSERT_TRUE(ReadMidiBytes(store, 1, test::MidiFile(0, 4, {track}), "exact.mid").loaded);
    const Pointer tempo = store.First(1);
    // The tempo event reads as the rounded 84, while playback keeps the file's 710143 µs.
    ASSERT_EQ(store.Event(tempo).Data1, 84);
    playback.Start(1, view);
    ASSERT_EQ(ShortTimes().size(), 4u);
    EXPECT_EQ(ShortTimes()[1], (std::pair<int, int64_t>{2, 71014}));
    sender.sent.clear();
    // Editing the shown tempo to 60 makes 100 quarter notes last 100 s.
    store.Event(tempo).Data1 = 60;
    playback.Start(1, view);
    ASSERT_EQ(ShortTimes().size(), 4u);
    EXPECT_EQ(ShortTimes()[1].second - ShortTimes()[0].second, 100'000);
}

TEST_F(PlaybackTest, SeekingTakesOverAnyTempoBeforeTheStart) {
    // Each tempo at tick 0 lies before the start at 960, so it applies only through the seek. At
    // 300 bpm, 480 ticks take 200 ms, and at 5 bpm they take 12000 ms. Here a tempo of 0 is
    // expected to give one minute a beat.
    for (const auto& [tempo, spacingMs] :
         {std::pair{300, 200}, std::pair{5, 12000}, std::pair{0, 60000 * 480 / 480}}) {
        store.ClearChain(1);
        sender.sent.clear();
        Add(0, kMetaTempo, tempo);
        Add(960, 0x90, 1, 1);
        Add(1440, 0x90, 2, 1);
        view.startTick = 960;
        playback.Start(1, view);
        ASSERT_EQ(ShortTimes().size(), 2u) << tempo;
        EXPECT_EQ(ShortTimes()[1].second - ShortTimes()[0].second, spacingMs) << tempo;
    }
}

TEST_F(PlaybackTest, StartingAtABarPlaysFromTheFirstEventAtOrAfterIt) {
    store.Header(1).Division = 480;
    Add(0, kMetaTempo, 60);
    Add(0, 0x90, 1, 1);
    Add(1920, 0x90, 2, 1);
    Add(3840, 0x90, 3, 1);  // 3:01:0000 in 4/4
    Add(4320, 0x90, 4, 1);
    // In 4/4 at 480 ticks a beat, a bar is 1920 ticks, so bar 3 begins at 2 × 1920 = 3840.
    view.startTick = BarTextToTicks(store, 1, "3:01:0000");
    ASSERT_EQ(view.startTick, 3840);
    playback.Start(1, view);
    // At 60 bpm the 480 ticks from 3840 to 4320 take 1000 ms, and the notes before the start are
    // never sent.
    EXPECT_EQ(ShortTimes(), (std::vector<std::pair<int, int64_t>>{{3, 0}, {4, 1000}}));
}

TEST_F(PlaybackTest, NothingAtOrAfterTheStartPlaysNothing) {
    Add(0, 0x90, 1, 1);
    view.startTick = 5000;
    // A start past every event sends nothing but still ends with a Silence. So does the empty
    // chain below.
    playback.Start(1, view);
    EXPECT_TRUE(sender.sent.empty());
    EXPECT_FALSE(playback.Playing());
    EXPECT_EQ(sender.silences, 1);
    store.ClearChain(1);
    view.startTick = 0;
    playback.Start(1, view);
    EXPECT_TRUE(sender.sent.empty());
    // Chain 0 starts nothing, so no further Silence is counted.
    playback.Start(0, view);
    EXPECT_EQ(sender.silences, 2);  // without a chain nothing starts at all
}

TEST_F(PlaybackTest, StopWhileWaitingEndsPlaybackAtOnceWithSilence) {
    Add(0, 0x90, 1, 1);
    // 480000 ticks at 480 a beat and 120 bpm is 1000 beats of 500 ms.
    Add(480 * 1000, 0x90, 2, 1);  // 500 s later
    pump.onPump = [&] {
        if (clock.NowUs() >= kStart + 20'000) playback.Stop();
    };
    playback.Start(1, view);
    // Stop comes from the pump during the long wait, so playback must end within a pump interval
    // of 20 ms and not wait for the second note.
    EXPECT_LE(clock.NowUs() - kStart, 22'000);
    EXPECT_EQ(ShortTimes().size(), 1u);
    EXPECT_EQ(sender.silences, 1);
    EXPECT_EQ(view.stopped, 1);
    playback.Stop();  // stopping again does nothing
    EXPECT_EQ(sender.silences, 1);
}

TEST_F(PlaybackTest, LongSystemExclusiveAtTickZeroDelaysTheTimingStart) {
    AddSysEx(0, "F0 01 F7 ");
    AddSysEx(0, "F0 02 F7 ");
    Add(480, 0x90, 1, 1);
    // Each hex send moves the clock on by 300 ms.
    sender.onHexText = [&] { clock.AdvanceUs(300'000); };  // a slow dump
    playback.Start(1, view);
    ASSERT_EQ(sender.sent.size(), 3u);
    EXPECT_EQ(sender.sent[1].hexText, "F0 02 F7 ");
    // The two dumps take 600 ms, and timing counts from after them. The note then comes 480 ticks,
    // or 500 ms at 120 bpm, later.
    EXPECT_EQ(sender.sent[2].timeUs - kStart, 600'000 + 500'000);
}

TEST_F(PlaybackTest, WindowsSeeTheTimeEvery90MsAndTheBarOnEveryPass) {
    store.Header(1).Division = 480;
    Add(0, 0x90, 1, 1);
    // At 120 bpm and 480 ticks a beat, 3840 ticks take 4 s, so updates every 90 ms give at least
    // 40 of them.
    Add(1920 * 2, 0x90, 2, 1);  // 3:01:0000, 4 s later
    int64_t barBeforeLast = 0;
    // Each pump call copies the shown bar. The last copy must show bar 2, because the bar is
    // updated again on reaching bar 3 after the last pump.
    pump.onPump = [&] { barBeforeLast = view.lastBar; };
    playback.Start(1, view);
    ASSERT_GE(view.times.size(), 40u);
    for (size_t i = 1; i < view.times.size(); ++i) {
        EXPECT_GT(view.times[i].first - view.times[i - 1].first, 89'000);
        EXPECT_LE(view.times[i].first - view.times[i - 1].first, 91'000);
        EXPECT_GE(view.times[i].second, view.times[i - 1].second);
    }
    EXPECT_EQ(barBeforeLast, 2);
    // Over 4 s this means a pump call more often than every 1.4 ms on average.
    EXPECT_GT(pump.calls, 3000);
}

}  // namespace
}  // namespace elq
