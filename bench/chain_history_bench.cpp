// Cost of one undo step on a large chain: the time of an edit with its step, and the memory
// the step keeps.
#include <benchmark/benchmark.h>

#include <string>

#include "chains/chain_history.h"
#include "chains/chain_store.h"

namespace {

constexpr int kNotes = 500'000;  // 1,000,000 events

// Notes of half a beat, one after another, and the pointer of a note-on in the middle.
elq::Pointer FillNotes(elq::ChainStore& s) {
    elq::Pointer middle = 0;
    for (int i = 0; i < kNotes; ++i) {
        const elq::Pointer on = s.AddNote(1, i % 16, i * 240, i * 240 + 120, 36 + i % 48, 100, 1);
        if (i == kNotes / 2) middle = on;
    }
    return middle;
}

// One velocity change as the event list makes it: Begin, the change, Commit.
void BM_VelocityEditStep(benchmark::State& state) {
    elq::ChainStore s;
    const elq::Pointer on = FillNotes(s);
    elq::ChainHistory h;
    int velocity = 1;
    for (auto _ : state) {
        h.Begin(s, 1);
        s.Event(on).Data2 = static_cast<int16_t>(velocity);
        h.Commit(s, 1);
        velocity = velocity % 127 + 1;
    }
    elq::ChainHistory one;
    one.Begin(s, 1);
    s.Event(on).Data2 = static_cast<int16_t>(velocity);
    one.Commit(s, 1);
    state.counters["step_bytes"] = static_cast<double>(one.Bytes());
    state.counters["history_MB"] = static_cast<double>(h.Bytes()) / 1e6;
}
BENCHMARK(BM_VelocityEditStep)->Unit(benchmark::kMicrosecond);

// A note moved by a beat, as the piano roll moves it, and the step undone and redone.
void BM_MoveNoteUndoRedo(benchmark::State& state) {
    elq::ChainStore s;
    const elq::Pointer on = FillNotes(s);
    elq::ChainHistory h;
    const int32_t start = s.Event(on).Ticks;
    for (auto _ : state) {
        h.Begin(s, 1);
        s.UpdateNote(on, start + 480, start + 600, 60, 100, 0, 1);
        h.Commit(s, 1);
        const bool replayed = h.Undo(s, 1).ok() && h.Redo(s, 1).ok() && h.Undo(s, 1).ok();
        if (!replayed) {
            state.SkipWithError("the step did not undo and redo");
            break;
        }
    }
}
BENCHMARK(BM_MoveNoteUndoRedo)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
