#include "playback/synth_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/event_pump.h"
#include "chains/chain_store.h"
#include "chains/chain_test_util.h"
#include "midi/short_message.h"
#include "midi/soft_synth.h"
#include "midi/soundfont_choice.h"

namespace elq {
namespace {

constexpr int kRate = SoftSynth::kSampleRate;

class NoEvents : public EventPump {
  public:
    void ProcessEvents() override {}
};

// Loudness of the sound, in blocks of 5 ms: the largest sample of each.
std::vector<int> Envelope(const std::vector<int16_t>& samples) {
    constexpr size_t kBlock = kRate / 200 * SoftSynth::kChannels;
    std::vector<int> peaks;
    for (size_t start = 0; start < samples.size(); start += kBlock) {
        const size_t end = std::min(samples.size(), start + kBlock);
        int peak = 0;
        for (size_t i = start; i < end; ++i)
            peak = std::max(peak, std::abs(int{samples[i]}));
        peaks.push_back(peak);
    }
    return peaks;
}

// The largest sample between two times, in ms.
int PeakBetween(const std::vector<int16_t>& samples, int64_t fromMs, int64_t toMs) {
    const auto frame = [](int64_t ms) { return static_cast<size_t>(ms * kRate / 1000) * 2; };
    int peak = 0;
    for (size_t i = frame(fromMs); i < std::min(samples.size(), frame(toMs)); ++i)
        peak = std::max(peak, std::abs(int{samples[i]}));
    return peak;
}

// Where notes start, in ms: blocks at least four times as loud as the one 10 ms before and
// loud enough to count, at least 100 ms apart.
std::vector<int64_t> Onsets(const std::vector<int16_t>& samples) {
    const std::vector<int> peaks = Envelope(samples);
    const int loudest = *std::max_element(peaks.begin(), peaks.end());
    std::vector<int64_t> onsets;
    for (size_t block = 0; block < peaks.size(); ++block) {
        const int before = block >= 2 ? peaks[block - 2] : 0;
        const int64_t ms = static_cast<int64_t>(block) * 5;
        if (peaks[block] < loudest / 10 || peaks[block] < 4 * before) continue;
        if (!onsets.empty() && ms - onsets.back() < 100) continue;
        onsets.push_back(ms);
    }
    return onsets;
}

class SynthRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (ChooseSoundFont("").empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
        settings.audioDrivers.clear();
        store.Header(1).Division = 480;
    }

    void Note(int32_t on, int32_t off, int key) {
        test::Add(store, 1, on, 0x90, key, 100);
        test::Add(store, 1, off, 0x80, key, 0);
    }

    std::vector<int16_t> Render() {
        SoftSynth synth(settings);
        SynthRender render(store, synth, pump);
        PlaybackView view;
        EXPECT_TRUE(render.Run(1, view).ok());
        return render.Samples();
    }

    SynthSettings settings;
    ChainStore store;
    NoEvents pump;
};

TEST_F(SynthRenderTest, SoundWhereTheNotesAreAndSilenceAfterTheirRelease) {
    Note(0, 480, 60);      // 0 .. 500 ms
    Note(2880, 3360, 64);  // 3000 .. 3500 ms
    const std::vector<int16_t> samples = Render();
    const int64_t lengthMs = static_cast<int64_t>(samples.size()) / 2 * 1000 / kRate;

    const int loud = PeakBetween(samples, 50, 450);
    EXPECT_GT(loud, 1000);
    EXPECT_GT(PeakBetween(samples, 3050, 3450), loud / 2);
    // Released by 1.5 s after its note-off, the first note has died away before the second.
    EXPECT_EQ(PeakBetween(samples, 2000, 2995), 0);
    // The render ends where the sound ends: after the last note-off, and silent at its end.
    EXPECT_GT(lengthMs, 3500);
    EXPECT_LT(lengthMs, 3500 + SynthRender::kMaxRingOutUs / 1000);
    EXPECT_EQ(PeakBetween(samples, lengthMs - 10, lengthMs), 0);
}

TEST_F(SynthRenderTest, TimingFollowsTheTempoMap) {
    struct Case {
        bool slowerHalfway;  // tempo 60 from tick 960 on
        std::vector<int64_t> onsetsMs;
    };
    const Case cases[] = {
        {false, {0, 500, 1500, 2000}},
        {true, {0, 500, 2000, 3000}},
    };
    for (const Case& c : cases) {
        store.ClearChain(1);
        Note(0, 60, 60);
        Note(480, 540, 64);
        Note(1440, 1500, 67);
        Note(1920, 1980, 72);
        if (c.slowerHalfway) test::Add(store, 1, 960, kMetaTempo, 60);
        const std::vector<int16_t> samples = Render();
        const std::vector<int64_t> onsets = Onsets(samples);
        ASSERT_EQ(onsets.size(), c.onsetsMs.size()) << ::testing::PrintToString(onsets);
        for (size_t i = 0; i < onsets.size(); ++i)
            EXPECT_NEAR(onsets[i], c.onsetsMs[i], 10) << "note " << i << " " << c.slowerHalfway;
        const int64_t lengthMs = static_cast<int64_t>(samples.size()) / 2 * 1000 / kRate;
        EXPECT_GT(lengthMs, c.onsetsMs.back() + 125);  // the last note's 60 ticks
    }
}

class SoftSynthTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (ChooseSoundFont("").empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
        settings.audioDrivers.clear();
        synth = std::make_unique<SoftSynth>(settings);
        ASSERT_TRUE(synth->Load().ok());
    }
    void Send(std::vector<uint8_t> bytes) { EXPECT_TRUE(synth->Send(bytes).ok()); }
    int RenderPeak(int ms) {
        std::vector<int16_t> samples;
        synth->Render(kRate * ms / 1000, samples);
        return PeakBetween(samples, 0, ms);
    }

    SynthSettings settings;
    std::unique_ptr<SoftSynth> synth;
};

TEST_F(SoftSynthTest, SilenceStopsSoundingNotesAtOnce) {
    Send({0xC0, 19});  // church organ: it sounds for as long as its key is held
    Send({0x90, 60, 100});
    Send({0x90, 67, 100});
    const int sounding = RenderPeak(300);
    EXPECT_GT(sounding, 1000);
    for (uint32_t message : SilenceMessages()) {
        uint8_t bytes[3];
        EXPECT_TRUE(
            synth->Send(std::span<const uint8_t>(bytes, ShortMessageBytes(message, bytes))).ok());
    }
    RenderPeak(20);
    EXPECT_EQ(synth->ActiveVoices(), 0);
    // What is left is the reverberation of what sounded, fading.
    EXPECT_LT(RenderPeak(100), sounding / 10);
}

TEST_F(SoftSynthTest, MasterVolumeSetsTheLevelAndGmResetRestoresIt) {
    const auto level = [this] {
        Send({0xC0, 19});  // again after each reset
        Send({0x90, 60, 100});
        const int peak = RenderPeak(300);
        Send({0x80, 60, 0});
        RenderPeak(3000);
        return peak;
    };
    const int full = level();
    Send({0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x20, 0xF7});  // a quarter of the maximum
    const int quarter = level();
    EXPECT_NEAR(static_cast<double>(quarter) / full, 0.25, 0.03);
    Send({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7});  // GM system on
    EXPECT_NEAR(level(), full, full / 50);
    Send({0xF0, 0x7F, 0x10, 0x04, 0x01, 0x00, 0x20, 0xF7});
    Send({0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7});  // GS reset
    EXPECT_NEAR(level(), full, full / 50);
}

}  // namespace
}  // namespace elq
