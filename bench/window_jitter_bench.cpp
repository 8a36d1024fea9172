// The window and MIDI timing: the internal clock at 120 BPM drives a MIDI Clocks section that
// sends a note each tick and writes 21 console lines (about 1,000 lines a second), while the
// window repaints as fast as it can. The note send times are compared with the ideal grid of
// ticks; the figure is the 99th percentile of the deviation.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/clock.h"
#include "bench_stats.h"
#include "midi/virtual_midi_backend.h"
#include "ui/main/frm_elq.h"

namespace {

constexpr int kSeconds = 5;
// One MIDI clock tick at 120 BPM and 24 ticks a beat: 60,000,000 / 2,880 = 20,833.3 microseconds.
constexpr double kTickUs = 60'000'000.0 / (120 * 24);
// At 48 ticks a second, 21 lines a tick gives 1,008 console lines a second.
constexpr int kLinesPerTick = 21;

std::string Program() {
    return "STARTCLOCK\nSTARTSTANDBY";
}

std::string ClocksSection() {
    std::string text =
        "LET MidiOut = 1\nLET Type = 1\nLET Channel = 1\nLET Databyte1 = 60\n"
        "LET Databyte2 = 100\nSENDEVENT\n";
    for (int i = 0; i < kLinesPerTick; ++i)
        text += "DISPLAY 'tick' Clock\n";
    return text;
}

void SetSection(elq::ui::frmElq& window, int section, const std::string& text) {
    // The section is selected before the editor text is set, so the text lands in that section.
    window.SelectSection(section);
    window.findChild<QPlainTextEdit*>(QStringLiteral("Editor"))
        ->setPlainText(QString::fromStdString(text));
}

void BM_WindowClockJitter(benchmark::State& state) {
    for (auto _ : state) {
        elq::SystemClock clock;
        elq::VirtualMidiBackend backend(clock, {}, {"Out"});
        const std::filesystem::path config =
            std::filesystem::temp_directory_path() / "elq-jitter-bench";
        std::filesystem::create_directories(config);
        elq::QuietPrompts prompts;
        elq::ui::WindowSetup setup;
        setup.backend = &backend;
        setup.startFolder = config.string() + "/";
        setup.configFolder = config.string() + "/";
        setup.prompts = &prompts;
        elq::ui::frmElq window(setup);
        window.show();
        // Opens output port 0, the backend's single virtual output "Out", which records every
        // message with its send time.
        window.ToggleOutPort(0);
        SetSection(window, 0, Program());
        SetSection(window, 2, ClocksSection());

        QTimer repaint;
        QObject::connect(&repaint, &QTimer::timeout, &window, [&] { window.repaint(); });
        // A zero-interval timer fires whenever the event loop is idle, so the window repaints
        // without pause while the program runs.
        repaint.start(0);
        QEventLoop loop;
        // Connected before RunCommand so that a run that finishes at once still ends the loop.
        QObject::connect(&window.RunEngine(), &elq::ui::Engine::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(kSeconds * 1000, &window, [&] { window.StopCommand(); });
        window.RunCommand();
        loop.exec();
        repaint.stop();

        const auto& sent = backend.Sent();
        std::vector<int64_t> deviations;
        size_t notes = 0;
        int64_t first = 0;
        for (const auto& message : sent) {
            // Only note-on messages (status 0x90 to 0x9F) count as the notes each tick sends.
            if (message.bytes.empty() || (message.bytes[0] & 0xF0) != 0x90) continue;
            // The grid is anchored at the first note, whose deviation is therefore 0. Note k's
            // ideal time is first + k * kTickUs, so the third note (k = 2) should fall 41,666.7
            // microseconds after the first.
            if (notes == 0) first = message.timeUs;
            const double ideal = static_cast<double>(first) + static_cast<double>(notes) * kTickUs;
            deviations.push_back(
                static_cast<int64_t>(std::llround(std::fabs(message.timeUs - ideal))));
            ++notes;
        }
        const double p99 = elq::bench::Percentile(deviations, 0.99);
        const double p50 = elq::bench::Percentile(deviations, 0.50);
        state.counters["notes"] = static_cast<double>(notes);
        state.counters["p50_us"] = p50;
        state.counters["p99_us"] = p99;
        std::printf("window clock jitter: %zu notes, p50 %.0f us, p99 %.0f us\n", notes, p50, p99);
        std::filesystem::remove_all(config);
    }
}
BENCHMARK(BM_WindowClockJitter)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a platform the caller already set. Offscreen lets the window run with no
    // display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The QApplication must exist before any benchmark builds its window.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
