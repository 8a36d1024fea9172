// The piano roll on a chain of 100,000 notes, its grid maximised on a 1920 x 1080 screen:
// FillNotes and one full paint of the grid into an image must together stay within one frame
// (16 ms). Two layouts: a song whose notes spread over many bars (a few hundred in view) and a
// dense one with thousands in view. Beside them: a rubber band over 10,000 notes (limit 50 ms)
// and quantizing 100,000 selected notes as one undo step (limit 200 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "base/clock.h"
#include "chains/chain_history.h"
#include "chains/chain_store.h"
#include "midi/midi_sender.h"
#include "ui/pianoroll/piano_roll_logic.h"
#include "ui/pianoroll/roll_canvas.h"

namespace {

constexpr int kNotes = 100'000;
// The grid of a window maximised on 1920 x 1080: the screen less the frame, keyboard, fields,
// lane and rows of controls, in twips (15 a pixel).
constexpr int kMaxGridWidth = (1920 - 60) * 15;
constexpr int kMaxGridHeight = (1080 - 250) * 15;

// Notes on four tracks and channels, ticksApart from one start to the next, each 1.5 steps
// long (at least 2 ticks), climbing through three octaves.
void FillChain(elq::ChainStore& store, int32_t ticksApart) {
    const int32_t length = std::max(2, ticksApart * 3 / 2);
    for (int i = 0; i < kNotes; ++i) {
        const int32_t on = i * ticksApart;
        const int voice = i % 4;
        store.AddNote(1, voice, on, on + length, 48 + (i * 7) % 36, 100, voice + 1);
    }
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double WallMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Roll {
    explicit Roll(int32_t ticksApart) {
        FillChain(store, ticksApart);
        canvas.SetGridSize(kMaxGridWidth, kMaxGridHeight);
        image = QImage(canvas.size(), QImage::Format_ARGB32_Premultiplied);
        logic.Activate(1);
        logic.ScrollTimeTo(logic.Scroll().timeMaximum / 2);  // the middle of the chain
    }
    void Fill() { logic.FillNotes(); }
    void Paint() {
        image.fill(Qt::white);
        canvas.render(&image);
    }
    elq::ChainStore store;
    elq::NullMidiSender sender;
    elq::ChainHistory history;
    elq::pianoroll::PianoRollLogic logic{store, sender, history};
    elq::pianoroll::RollCanvas canvas{logic, nullptr};
    QImage image;
};

// A rubber band from the grid's top left to its bottom right over a view of at least 10,000
// notes, as the mouse draws it: press, a move, release.
double RubberBandMs(Roll& roll) {
    elq::pianoroll::NoteEditor& editor = roll.logic.Editor();
    const elq::pianoroll::RollView& v = roll.logic.View();
    const double cpu0 = ThreadCpuMs();
    editor.Press(0, 1, true);
    editor.Move(v.gridWidth - 1, v.gridHeight - 1, true);
    editor.Release();
    return ThreadCpuMs() - cpu0;
}

void ReportSelection() {
    Roll dense(1);
    dense.logic.Smaller();  // twice the time in view: more than 10,000 notes
    std::vector<double> band;
    size_t selected = 0;
    for (int i = 0; i < 20; ++i) {
        dense.logic.Selection().Clear();
        band.push_back(RubberBandMs(dense));
        selected = dense.logic.Selection().Size();
    }
    std::printf(
        "rubber band over %d notes in view: %zu selected in %.2f ms CPU (median); "
        "limit 50 ms\n",
        dense.logic.Layout().nNotesCount(), selected, Median(band));
}

void ReportQuantize() {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        Roll roll(7);  // starts 7 ticks apart: nearly all of them move
        roll.logic.Editor().State().snap = elq::pianoroll::SnapValue::Sixteenth;
        const elq::ChainStore& store = roll.store;
        for (elq::Pointer p = store.First(1); elq::ChainStore::IsEventPointer(p);
             p = store.Event(p).Next) {
            if (store.IsNoteOn(p)) roll.logic.Selection().Add(p);
        }
        const size_t count = roll.logic.Selection().Size();
        const double cpu0 = ThreadCpuMs();
        const bool done = roll.logic.QuantizeSelection({100, true});
        times.push_back(ThreadCpuMs() - cpu0);
        if (i == 0)
            std::printf("quantize %zu selected notes (one undo step, done %d): ", count, done);
    }
    std::printf("%.2f ms CPU (median); limit 200 ms\n", Median(times));
    // The same moves without the undo step, to tell the two costs apart.
    Roll roll(7);
    std::vector<elq::Pointer> notes;
    for (elq::Pointer p = roll.store.First(1); elq::ChainStore::IsEventPointer(p);
         p = roll.store.Event(p).Next) {
        if (roll.store.IsNoteOn(p)) notes.push_back(p);
    }
    const elq::pianoroll::SnapGrid grid(roll.store, 1, elq::pianoroll::SnapValue::Sixteenth);
    const double cpu0 = ThreadCpuMs();
    elq::pianoroll::QuantizeNotes(roll.store, notes, grid, {100, true});
    std::printf("  of which moving the notes alone (no undo step): %.2f ms CPU\n",
                ThreadCpuMs() - cpu0);
}

// Medians of 50 runs after one to warm up: wall time, and the thread's CPU time, which a busy
// machine disturbs less.
void Report(const char* name, Roll& roll) {
    roll.Fill();
    roll.Paint();
    std::vector<double> fillCpu, paintCpu, totalWall;
    for (int i = 0; i < 50; ++i) {
        const double wall0 = WallMs();
        const double cpu0 = ThreadCpuMs();
        roll.Fill();
        const double cpu1 = ThreadCpuMs();
        roll.Paint();
        const double cpu2 = ThreadCpuMs();
        totalWall.push_back(WallMs() - wall0);
        fillCpu.push_back(cpu1 - cpu0);
        paintCpu.push_back(cpu2 - cpu1);
    }
    std::printf(
        "%s: %d notes in view; FillNotes %.2f ms + full paint %.2f ms CPU (median), %.2f ms "
        "wall (median); limit 16 ms\n",
        name, roll.logic.Layout().nNotesCount(), Median(fillCpu), Median(paintCpu),
        Median(totalWall));
}

void BM_FillAndPaintSpread(benchmark::State& state) {
    Roll roll(120);
    for (auto _ : state) {
        roll.Fill();
        roll.Paint();
    }
    state.counters["in_view"] = roll.logic.Layout().nNotesCount();
}
BENCHMARK(BM_FillAndPaintSpread)->Unit(benchmark::kMillisecond);

void BM_FillAndPaintDense(benchmark::State& state) {
    Roll roll(1);
    for (auto _ : state) {
        roll.Fill();
        roll.Paint();
    }
    state.counters["in_view"] = roll.logic.Layout().nNotesCount();
}
BENCHMARK(BM_FillAndPaintDense)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    {
        Roll spread(120);
        Report("spread over 12.5 million ticks", spread);
        Roll dense(1);
        Report("dense, a note every tick", dense);
        ReportSelection();
        ReportQuantize();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
