// Scrolling the event list of a 1,000,000-event chain: every page step walks only the rows it
// shows (and what the filter skips between them), so it costs the same as on a small chain.
// An edit costs the same too: its undo step keeps only the event it changed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "chains/chain_history.h"
#include "chains/chain_store.h"
#include "ui/events/event_page.h"

namespace {

constexpr int kEvents = 1'000'000;
constexpr int kSteps = 10'000;

// Notes (a note-on and its note-off) with a controller after every fourth note.
std::unique_ptr<elq::ChainStore> BigChain() {
    auto s = std::make_unique<elq::ChainStore>();
    const std::string empty;
    int32_t ticks = 0;
    for (int i = 0; s->Last(1) < elq::kFirstEventPointer + kEvents - 3; ++i) {
        const elq::Pointer on =
            s->InsertAfter(1, s->Last(1), ticks, 144, 60 + i % 24, 100, empty, 0, 1 + i % 4, false);
        s->Event(on).Partner = s->InsertAfter(1, s->Last(1), ticks + 100, 128, 60 + i % 24, 0,
                                              empty, on, 1 + i % 4, false);
        if (i % 4 == 3)
            s->InsertAfter(1, s->Last(1), ticks + 110, 176, 7, i % 128, empty, 0, 1, false);
        ticks += 120;
    }
    return s;
}

// Each iteration is 10,000 Page Down steps from the chain's start.
void PageDown(benchmark::State& state, const elq::ui::EventFilter& filter) {
    const auto store = BigChain();
    elq::ui::EventFilter f = filter;
    const std::vector<std::string> names(128, "Piano");
    elq::ChainHistory history;
    elq::ui::EventPage page(*store, 1, f, names, history);
    for (auto _ : state) {
        page.Activate();
        for (int step = 0; step < kSteps; ++step)
            page.KeyPageDown();
        benchmark::DoNotOptimize(page.Row(0).pointer);
    }
    state.counters["events"] = static_cast<double>(store->Last(1) - elq::kFirstEventPointer + 1);
    state.counters["us_per_step"] = benchmark::Counter(
        kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PageDownAllListed(benchmark::State& state) {
    PageDown(state, elq::ui::EventFilter{});
}

BENCHMARK(BM_PageDownAllListed)->Unit(benchmark::kMillisecond);

// A maximised window's page (60 rows) turned by the wheel, three rows a notch: 10,000 notches.
void BM_WheelScrollMaximised(benchmark::State& state) {
    const auto store = BigChain();
    elq::ui::EventFilter f;
    const std::vector<std::string> names(128, "Piano");
    elq::ChainHistory history;
    elq::ui::EventPage page(*store, 1, f, names, history);
    page.SetRowCount(60);
    for (auto _ : state) {
        page.Activate();
        for (int step = 0; step < kSteps; ++step)
            page.ScrollRows(3);
        benchmark::DoNotOptimize(page.Scroll());
    }
    state.counters["us_per_notch"] = benchmark::Counter(
        kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WheelScrollMaximised)->Unit(benchmark::kMillisecond);

// The scroll bar's thumb dragged from the top to the bottom of the chain in 100 moves (each
// about 10,000 events on), then thrown back to the top and to the end.
void BM_ScrollBarDrag(benchmark::State& state) {
    const auto store = BigChain();
    elq::ui::EventFilter f;
    const std::vector<std::string> names(128, "Piano");
    elq::ChainHistory history;
    elq::ui::EventPage page(*store, 1, f, names, history);
    page.SetRowCount(60);
    page.Activate();
    constexpr int kMoves = 100;
    const int32_t last = page.Scroll().maximum;
    for (auto _ : state) {
        for (int move = 0; move <= kMoves; ++move)
            page.ScrollToTicks(static_cast<int32_t>(int64_t{last} * move / kMoves));
        page.ScrollToTicks(0);
        page.ScrollToEnd();
        benchmark::DoNotOptimize(page.Scroll());
    }
    state.counters["us_per_move"] = benchmark::Counter(
        kMoves + 3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScrollBarDrag)->Unit(benchmark::kMillisecond);

// Typing a velocity into the first row: the edit, its undo step, and the row shown again.
void BM_VelocityEditWithUndoStep(benchmark::State& state) {
    const auto store = BigChain();
    elq::ui::EventFilter f;
    const std::vector<std::string> names(128, "Piano");
    elq::ChainHistory history;
    elq::ui::EventPage page(*store, 1, f, names, history);
    page.Activate();
    int velocity = 1;
    for (auto _ : state) {
        page.CommitCell(0, elq::ui::Column::Value2, std::to_string(velocity));
        velocity = velocity % 127 + 1;
    }
    elq::ChainHistory one;
    elq::ui::EventPage probe(*store, 1, f, names, one);
    probe.Activate();
    probe.CommitCell(0, elq::ui::Column::Value2, std::to_string(velocity));
    state.counters["step_bytes"] = static_cast<double>(one.Bytes());
}
BENCHMARK(BM_VelocityEditWithUndoStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
