// Speed of the store's bulk paths: inserting in time order as the MIDI file reader does, and
// pairing the notes of a large chain.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "chains/chain_store.h"

namespace {

constexpr int kEvents = 1'000'000;

// Note-ons and note-offs in time order per track; the tracks' times interleave as in a
// format-1 file.
void FillChain(elq::ChainStore& s, int events, int tracks) {
    const std::string empty;
    const int perTrack = events / tracks;
    for (int track = 1; track <= tracks; ++track) {
        for (int i = 0; i < perTrack; ++i) {
            const int32_t ticks = i * 10 + track;
            const int status = (i % 2 == 0 ? 144 : 128) + track;
            s.InsertAfter(1, s.FindPosition(ticks, 1), ticks, status, 60 + (i / 2) % 24, 100, empty,
                          0, track, true);
        }
    }
}

void BM_InsertInTimeOrder(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<elq::ChainStore>();
        state.ResumeTiming();
        FillChain(*s, kEvents, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(s->Last(1));
        state.PauseTiming();
        state.counters["pool_MB"] =
            static_cast<double>(s->PoolCapacity()) * sizeof(elq::ChainEvent) / 1e6;
        s.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}

// Loading again into a cleared chain reuses the freed records instead of fresh memory.
void BM_InsertIntoClearedStore(benchmark::State& state) {
    elq::ChainStore s;
    FillChain(s, kEvents, 1);
    for (auto _ : state) {
        state.PauseTiming();
        s.ClearChain(1);
        state.ResumeTiming();
        FillChain(s, kEvents, 1);
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_InsertIntoClearedStore)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_InsertInTimeOrder)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_PairNotes(benchmark::State& state) {
    elq::ChainStore s;
    FillChain(s, kEvents, 4);
    for (auto _ : state) {
        s.PairNotes(1);
        benchmark::DoNotOptimize(s.Event(s.First(1)).Partner);
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_PairNotes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
