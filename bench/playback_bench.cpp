// Playback of a 10,000-event chain with the real clock: how late each event goes out after
// its due time (it must never be early).
#include <benchmark/benchmark.h>

#include <sys/prctl.h>

#include <algorithm>

#include "base/clock.h"
#include "base/event_pump.h"
#include "base/numbers.h"
#include "base/prompts.h"
#include "bench_stats.h"
#include "chains/chain_store.h"
#include "midi/midi_ports.h"
#include "midi/virtual_midi_backend.h"
#include "playback/playback.h"

namespace {

class NoPump : public elq::EventPump {
  public:
    void ProcessEvents() override {}
};

constexpr int kDivision = 480;
constexpr int kTempo = 120;

// 10,000 notes at 120 bpm: on and off events a tick or a few apart, chords of three, about
// 8 s in all.
void FillChain(elq::ChainStore& store, int events) {
    store.Header(1).Division = kDivision;
    elq::Pointer last = 1;
    int32_t ticks = 0;
    for (int i = 0; i < events; ++i) {
        if (i > 0 && i % 3 == 0) ticks += 1 + (i / 3) % 3;
        last = store.InsertAfter(1, last, ticks, 0x90, 40 + i % 40, 100, "", 0, 1, false);
    }
}

int64_t DueMs(int32_t ticks) {
    return static_cast<int64_t>(
        elq::RoundHalfEven(static_cast<double>(ticks) / (kTempo * kDivision) * 60000.0));
}

void BM_PlaybackLateness(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    prctl(PR_SET_TIMERSLACK, 1UL);
    for (auto _ : state) {
        elq::SystemClock clock;
        elq::QuietPrompts prompts;
        elq::VirtualMidiBackend backend(clock, {}, {"Out"});
        elq::MidiPorts ports(backend);
        ports.Outputs().SetSelected(0, true);
        ports.ApplyPortSelection();
        elq::ChainStore store;
        FillChain(store, count);
        NoPump pump;
        elq::Playback playback(store, ports.Outputs(), clock, pump);
        elq::PlaybackView view;
        playback.Start(1, view);

        // The first event is at tick 0 and sets the reference time; the silence at the end
        // is not counted.
        const auto& sent = backend.Sent();
        const int64_t start = sent[0].timeUs;
        std::vector<int64_t> lateness;
        int early = 0;
        elq::Pointer p = store.First(1);
        for (int i = 0; i < count; ++i, p = store.Event(p).Next) {
            const int64_t late =
                sent[static_cast<size_t>(i)].timeUs - start - DueMs(store.Event(p).Ticks) * 1000;
            if (late < 0) ++early;
            lateness.push_back(late);
        }
        state.counters["early"] = early;
        state.counters["min_us"] =
            static_cast<double>(*std::min_element(lateness.begin(), lateness.end()));
        state.counters["p50_us"] = elq::bench::Percentile(lateness, 0.50);
        state.counters["p99_us"] = elq::bench::Percentile(lateness, 0.99);
        state.counters["max_us"] = static_cast<double>(lateness.back());
    }
}
BENCHMARK(BM_PlaybackLateness)->Arg(10'000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
