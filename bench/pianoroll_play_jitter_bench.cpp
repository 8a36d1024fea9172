// Playing from the piano roll while the roll repaints as fast as it can: how far from its time
// each note goes out. Chords of four notes every 25 ms for five seconds, on the real clock; the
// figure is the 99th percentile of the deviation (target: at most 1 ms). Two ways: the window's
// (playback on the engine thread) and, for comparison, playback on the window's own thread
// between its paints.
#include <benchmark/benchmark.h>
#include <sys/prctl.h>

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/clock.h"
#include "base/event_pump.h"
#include "bench_stats.h"
#include "chains/chain_store.h"
#include "midi/virtual_midi_backend.h"
#include "playback/playback.h"
#include "ui/main/frm_elq.h"
#include "ui/pianoroll/frm_piano_roll.h"

namespace {

constexpr int kSeconds = 5;
constexpr int kDivision = 480;       // at tempo 120 a tick lasts 60000 / (120 * 480) ms
constexpr int32_t kTicksApart = 24;  // 25 ms
constexpr int64_t kStepUs = 25'000;
constexpr int kVoices = 4;
constexpr int kSteps = kSeconds * 1'000'000 / kStepUs;

void FillChain(elq::ChainStore& store) {
    store.Header(1).Division = kDivision;
    for (int i = 0; i < kSteps; ++i) {
        for (int v = 0; v < kVoices; ++v)
            store.AddNote(1, v, i * kTicksApart, (i + 1) * kTicksApart, 48 + v * 7 + i % 12, 100,
                          1);
    }
}

// The deviation of every note-on from the grid that starts at the first one.
std::vector<int64_t> Deviations(const elq::VirtualMidiBackend& backend) {
    std::vector<int64_t> deviations;
    size_t notes = 0;
    int64_t first = 0;
    for (const auto& message : backend.Sent()) {
        if (message.bytes.empty() || (message.bytes[0] & 0xF0) != 0x90) continue;
        if (notes == 0) first = message.timeUs;
        const int64_t ideal = first + static_cast<int64_t>(notes / kVoices) * kStepUs;
        deviations.push_back(std::llabs(message.timeUs - ideal));
        ++notes;
    }
    return deviations;
}

void Report(benchmark::State& state, const char* how, std::vector<int64_t> deviations) {
    const double p50 = elq::bench::Percentile(deviations, 0.50);
    const double p99 = elq::bench::Percentile(deviations, 0.99);
    const double max = elq::bench::Percentile(deviations, 1.0);
    state.counters["notes"] = static_cast<double>(deviations.size());
    state.counters["p50_us"] = p50;
    state.counters["p99_us"] = p99;
    state.counters["max_us"] = max;
    std::printf("piano roll playback (%s): %zu notes, p50 %.0f us, p99 %.0f us, max %.0f us\n", how,
                deviations.size(), p50, p99, max);
}

// The main window with chain 1 filled and the piano roll open on it, repainting without pause.
struct RollWindow {
    RollWindow()
        : config(std::filesystem::temp_directory_path() / "elq-roll-jitter-bench"),
          backend(clock, {}, {"Out"}),
          window(Setup()) {
        window.show();
        window.ToggleOutPort(0);
        FillChain(window.Store());
        window.PianoRollCommand(1);
        QObject::connect(&repaint, &QTimer::timeout, Roll(), [this] { Roll()->repaint(); });
        repaint.start(0);
    }
    ~RollWindow() {
        repaint.stop();
        Roll()->hide();
        std::filesystem::remove_all(config);
    }
    elq::ui::frmPianoRoll* Roll() const { return window.PianoRoll(1); }
    elq::ui::WindowSetup Setup() {
        std::filesystem::create_directories(config);
        elq::ui::WindowSetup setup;
        setup.backend = &backend;
        setup.startFolder = config.string() + "/";
        setup.configFolder = config.string() + "/";
        setup.prompts = &prompts;
        setup.clock = &clock;
        return setup;
    }

    std::filesystem::path config;
    elq::SystemClock clock;
    elq::VirtualMidiBackend backend;
    elq::QuietPrompts prompts;
    elq::ui::frmElq window;
    QTimer repaint;
};

void BM_RollPlaybackOnEngineThread(benchmark::State& state) {
    for (auto _ : state) {
        RollWindow roll;
        QEventLoop loop;
        QObject::connect(&roll.window.RunEngine().Player(), &elq::ui::EnginePlayer::stopped, &loop,
                         &QEventLoop::quit);
        roll.Roll()->findChild<QPushButton*>(QStringLiteral("btnPlay"))->click();
        loop.exec();
        Report(state, "engine thread", Deviations(roll.backend));
    }
}
BENCHMARK(BM_RollPlaybackOnEngineThread)->Iterations(1)->Unit(benchmark::kMillisecond);

// As the editors played before: the playing loop hands the window's events (the paints among
// them) their turn between its waits.
class WindowPump : public elq::EventPump {
  public:
    void ProcessEvents() override { QCoreApplication::processEvents(); }
};

class TimeView : public elq::PlaybackView {
  public:
    explicit TimeView(elq::ui::frmPianoRoll& roll) : roll_(roll) {}
    void ShowPlayingTime(int32_t tick) override { roll_.DisplayTime(tick); }

  private:
    elq::ui::frmPianoRoll& roll_;
};

void BM_RollPlaybackOnWindowThread(benchmark::State& state) {
    for (auto _ : state) {
        RollWindow roll;
        WindowPump pump;
        TimeView view(*roll.Roll());
        elq::Playback playback(roll.window.Store(), roll.window.Ports().Outputs(), roll.clock,
                               pump);
        playback.Start(1, view);
        Report(state, "window thread", Deviations(roll.backend));
    }
}
BENCHMARK(BM_RollPlaybackOnWindowThread)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    prctl(PR_SET_TIMERSLACK, 1UL);  // as the application sets it
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
