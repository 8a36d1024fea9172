// UPDATECHAINS after every INSERTEVENT: a program that adds notes one at a time. The queue's
// notes are paired again where they went, so each step costs the same however long the chain
// has grown: the time per step must not rise with the steps (100,000 steps under a second).
// Beside it, the same steps at the store with the whole chain paired each time, which is what
// a step cost before.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/clock.h"
#include "chains/chain_store.h"
#include "chains/note_changes.h"
#include "headless_host.h"
#include "lang/interpreter/interpreter.h"
#include "midi/midi_sender.h"

namespace {

using elq::bench::HeadlessHost;

std::string InsertAndUpdate(int64_t steps) {
    const std::vector<std::string> lines = {
        "DECLARE N NUMERIC",
        "LET Chain = 1",
        "CLEARCHAIN",
        "DOWHILE N < " + std::to_string(steps),
        "LET Chain = 1",
        "LET Type = 1",
        "LET Channel = 1 + N MOD 4",
        "LET Databyte1 = 36 + N MOD 48",
        "LET Databyte2 = 100",
        "LET Ticks = N * 30",
        "LET NoteLength = 100",
        "INSERTEVENT",
        "UPDATECHAINS",
        "LET N = N + 1",
        "LOOP",
    };
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

void BM_InsertAndUpdateChains(benchmark::State& state) {
    elq::ChainStore store;
    HeadlessHost host;
    elq::lang::Interpreter interpreter(store, host);
    elq::lang::SectionTexts texts;
    texts[0] = InsertAndUpdate(state.range(0));
    if (!interpreter.CompileProgram(texts).ok()) {
        state.SkipWithError("the program does not compile");
        return;
    }
    for (auto _ : state)
        interpreter.Run();
    // Seconds a step.
    state.counters["per_step"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InsertAndUpdateChains)
    ->Arg(25'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same notes added at the store, the chain paired whole or around the change each time.
void PairEachStep(benchmark::State& state, bool whole) {
    for (auto _ : state) {
        elq::ChainStore store;
        for (int64_t n = 0; n < state.range(0); ++n) {
            const auto ticks = static_cast<int32_t>(n * 30);
            const elq::Pointer on = store.AddNote(1, static_cast<int>(n % 4), ticks, ticks + 100,
                                                  static_cast<int>(36 + n % 48), 100, 0);
            if (whole) {
                store.PairNotes(1);
                continue;
            }
            elq::NoteChanges changes;
            changes.Touch(store, on);
            if (!elq::PairNotesAround(store, 1, changes.Chains().at(1))) store.PairNotes(1);
        }
    }
}

void BM_PairWholeChainEachStep(benchmark::State& state) {
    PairEachStep(state, true);
}
BENCHMARK(BM_PairWholeChainEachStep)
    ->Arg(5'000)
    ->Arg(10'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_PairAroundEachStep(benchmark::State& state) {
    PairEachStep(state, false);
}
BENCHMARK(BM_PairAroundEachStep)
    ->Arg(25'000)
    ->Arg(100'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
