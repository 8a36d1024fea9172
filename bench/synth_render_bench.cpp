// Rendering a General MIDI arrangement through the built-in synthesizer: how many times faster
// than real time the sound comes out (x_realtime by the clock on the wall, x_realtime_cpu by
// the processor time of this thread). The aim is at least 50.
#include <benchmark/benchmark.h>

#include <ctime>

#include "base/clock.h"
#include "base/event_pump.h"
#include "chains/chain_store.h"
#include "midi/soft_synth.h"
#include "midi/soundfont_choice.h"
#include "playback/synth_render.h"

namespace {

// Gives the render loop nothing to process between its steps.
class NoPump : public elq::EventPump {
  public:
    void ProcessEvents() override {}
};

constexpr int kDivision = 480;
constexpr int kBar = 4 * kDivision;
constexpr int kBars = 32;

void Add(elq::ChainStore& store, int32_t ticks, int status, int d1, int d2 = 0) {
    // Each insertion point is looked up by tick through FindPosition rather than carried from the
    // previous insert, since a note adds its off before the ons of later beats are added.
    store.InsertAfter(1, store.FindPosition(ticks, 1), ticks, status, d1, d2, "", 0, 1, false);
}

// The note-off uses status 0x80 on the same channel, velocity 0, at on + length.
void Note(elq::ChainStore& store, int channel, int32_t on, int32_t length, int key, int vel) {
    Add(store, on, 0x90 + channel, key, vel);
    Add(store, on + length, 0x80 + channel, key, 0);
}

// 32 bars of a band at 120 bpm, slowing to 100 halfway (about 70 s): drums, bass, piano
// chords, strings and a flute melody, with the usual set-up at the start.
void FillSong(elq::ChainStore& store) {
    store.Header(1).Division = kDivision;
    store.InsertAfter(1, 1, 0, elq::kStatusSysEx, 0, 0, "F0 7E 7F 09 01 F7 ", 0, 1, false);
    // Program and controllers 7 and 91 are set at tick 0 for channels 0 to 3 only; channel 9, the
    // drums, gets none.
    const int programs[] = {0, 33, 48, 73};
    for (int channel = 0; channel < 4; ++channel) {
        Add(store, 0, 0xC0 + channel, programs[channel]);
        Add(store, 0, 0xB0 + channel, 7, 100);
        Add(store, 0, 0xB0 + channel, 91, 50);
    }
    // The tempo event sits at bar 16, tick 16 × 1,920 = 30,720.
    Add(store, kBars / 2 * kBar, elq::kMetaTempo, 100);
    const int roots[] = {48, 53, 55, 50};
    for (int bar = 0; bar < kBars; ++bar) {
        const int32_t start = bar * kBar;
        const int root = roots[bar % 4];
        // Per beat: key 36 on even beats and 38 on odd ones, key 42 on the beat and the off-beat,
        // bass on root − 12 and then root − 5, and a melody key of 72 + (bar + 3 × beat) % 12. For
        // example, bar 1 at beat 2 gives 72 + 7 = 79. A bar holds 35 notes, so 70 events, and 32
        // bars hold 2,240.
        for (int beat = 0; beat < 4; ++beat) {
            const int32_t at = start + beat * kDivision;
            Note(store, 9, at, 60, beat % 2 == 0 ? 36 : 38, 110);
            Note(store, 9, at, 60, 42, 80);
            Note(store, 9, at + kDivision / 2, 60, 42, 70);
            Note(store, 1, at, kDivision / 2, root - 12, 100);
            Note(store, 1, at + kDivision / 2, kDivision / 2, root - 5, 90);
            Note(store, 3, at, kDivision, 72 + (bar + beat * 3) % 12, 90);
        }
        for (int half = 0; half < 2; ++half) {
            // Two piano chords per bar, each 940 ticks long, ending 20 ticks before the next one.
            for (int interval : {0, 4, 7, 12})
                Note(store, 0, start + half * 2 * kDivision, 2 * kDivision - 20, root + interval,
                     85);
        }
        for (int interval : {0, 7, 16})
            Note(store, 2, start, kBar - 10, root + interval, 70);
    }
}

double ThreadCpuSeconds() {
    timespec now{};
    // CLOCK_THREAD_CPUTIME_ID counts only the calling thread's processor time.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void BM_SynthRender(benchmark::State& state) {
    if (elq::ChooseSoundFont("").empty()) {
        state.SkipWithError("no General MIDI SoundFont installed");
        return;
    }
    elq::ChainStore store;
    FillSong(store);
    elq::SynthSettings settings;
    settings.audioDrivers.clear();
    double soundSeconds = 0;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        // A fresh synth per iteration; its Load comes before the start times are taken, so it is
        // not counted.
        elq::SoftSynth synth(settings);
        if (!synth.Load().ok()) {
            state.SkipWithError("the SoundFont does not load");
            return;
        }
        NoPump pump;
        elq::SynthRender render(store, synth, pump);
        elq::PlaybackView view;
        elq::SystemClock wall;
        const int64_t startUs = wall.NowUs();
        const double startCpu = ThreadCpuSeconds();
        if (const elq::Status rendered = render.Run(1, view); !rendered.ok()) {
            state.SkipWithError(rendered.message().c_str());
            return;
        }
        wallSeconds += static_cast<double>(wall.NowUs() - startUs) / 1e6;
        cpuSeconds += ThreadCpuSeconds() - startCpu;
        // Samples holds kChannels values per frame, so dividing by the channels and then by the
        // rate gives seconds of sound.
        soundSeconds += static_cast<double>(render.Samples().size()) / elq::SoftSynth::kChannels /
                        elq::SoftSynth::kSampleRate;
    }
    // sound_s is the mean per render; the two ratios divide totals over all iterations.
    state.counters["sound_s"] = soundSeconds / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = soundSeconds / wallSeconds;
    state.counters["x_realtime_cpu"] = soundSeconds / cpuSeconds;
}
BENCHMARK(BM_SynthRender)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
