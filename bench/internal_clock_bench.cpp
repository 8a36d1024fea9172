// The internal clock of STARTCLOCK with the real system clock: a standby program whose MIDI
// Clocks section sends a MIDI Clock for every tick, at Tempo 120 for a minute (the
// ELQ_CLOCK_SECONDS environment variable shortens it). Reports the ticks per second between
// the first and the last tick, the tempo error against the 48 asked for, and how late ticks
// ran against their grid.
#include <benchmark/benchmark.h>

#include <sys/prctl.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/clock.h"
#include "bench_stats.h"
#include "chains/chain_store.h"
#include "lang/interpreter/interpreter.h"
#include "lang/runtime/host.h"

namespace {

// Records when each clock message is sent.
class TimingSender : public elq::MidiSender {
  public:
    explicit TimingSender(elq::Clock& clock) : clock_(clock) {}
    int CurrentOutPort() const override { return 0; }
    void SetCurrentOutPort(int) override {}
    int FirstSelectedOutPort() const override { return 0; }
    void SendShort(uint32_t) override { sentAt.push_back(clock_.NowUs()); }
    void SendHexText(const std::string&) override {}
    void Silence() override {}

    std::vector<int64_t> sentAt;

  private:
    elq::Clock& clock_;
};

class ClockHost : public elq::lang::Host {
  public:
    // The sender is built from clock_, which works only because clock_ is declared before sender_
    // and so is constructed first.
    ClockHost(size_t ticks) : sender_(clock_), ticks_(ticks) {}
    // Attach has to come before Run, because ProcessEvents calls through interpreter_.
    void Attach(elq::lang::Interpreter& interpreter) { interpreter_ = &interpreter; }
    const std::vector<int64_t>& SentAt() const { return sender_.sentAt; }

    // Called on each yield of the interpreter; once the wanted number of messages has been stamped
    // it stops the run, which is what ends the standby program.
    void ProcessEvents() override {
        if (sender_.sentAt.size() >= ticks_) interpreter_->Stop();
    }
    elq::Clock& GetClock() override { return clock_; }
    std::vector<std::string> SelectedFolders() override { return {}; }
    int32_t ControlValue(int) override { return 0; }
    void ShowControlValue(int, int32_t) override {}
    elq::MidiSender& Midi() override { return sender_; }
    void ShowMessage(const std::string&, const std::string&) override {}
    bool AskOkCancel(const std::string&) override { return false; }
    bool AskYesNo(const std::string&) override { return false; }

  private:
    elq::SystemClock clock_;
    TimingSender sender_;
    size_t ticks_;
    elq::lang::Interpreter* interpreter_ = nullptr;
};

// The third text, SENDEVENT, is the MIDI Clocks section, sending one message per tick.
const elq::lang::SectionTexts kClockProgram = {
    "LET Type = 10\r\nLET MidiOut = 1\r\nSTARTCLOCK\r\nSTARTSTANDBY", "", "SENDEVENT", "", ""};

// The run length in seconds, 60 unless ELQ_CLOCK_SECONDS is set; atof gives 0 for text that is not
// a number.
double Seconds() {
    const char* text = std::getenv("ELQ_CLOCK_SECONDS");
    return text != nullptr ? std::atof(text) : 60.0;
}

void BM_InternalClockTempo(benchmark::State& state) {
    constexpr double kTempo = 120;
    // 24 ticks a beat at 120 beats a minute: 60e6 / 2880 ≈ 20,833 µs between ticks, 48 ticks a
    // second.
    constexpr double kIntervalUs = 60e6 / (kTempo * 24);
    // For 60 s: 60 * 120 * 24 / 60 = 2880 intervals, plus one stamp so that first to last spans
    // the whole time.
    const auto ticks = static_cast<size_t>(Seconds() * kTempo * 24 / 60) + 1;
    // A timer slack of 1 ns lets sleeps wake close to when they are due.
    prctl(PR_SET_TIMERSLACK, 1UL);
    for (auto _ : state) {
        ClockHost host(ticks);
        elq::ChainStore store;
        elq::lang::Interpreter interpreter(store, host);
        host.Attach(interpreter);
        if (!interpreter.CompileProgram(kClockProgram).ok()) {
            state.SkipWithError("the program does not compile");
            return;
        }
        interpreter.Run();
        const std::vector<int64_t>& at = host.SentAt();
        if (at.size() < 2) {
            state.SkipWithError("no ticks");
            return;
        }
        const double span = static_cast<double>(at.back() - at.front());
        // Intervals, not stamps, are counted: 2881 stamps over 60 s give 2880 / 60 = 48.
        const double perSecond = static_cast<double>(at.size() - 1) * 1e6 / span;
        std::vector<int64_t> late;
        // Lateness is measured against an ideal grid anchored at the first tick, so a negative
        // value means early.
        for (size_t i = 0; i < at.size(); ++i) {
            const double due =
                static_cast<double>(at.front()) + static_cast<double>(i) * kIntervalUs;
            late.push_back(static_cast<int64_t>(std::llround(static_cast<double>(at[i]) - due)));
        }
        state.counters["ticks"] = static_cast<double>(at.size());
        state.counters["ticks_per_s"] = perSecond;
        state.counters["tempo_error_pct"] = std::abs(perSecond / 48.0 - 1.0) * 100.0;
        state.counters["late_p50_us"] = elq::bench::Percentile(late, 0.50);
        state.counters["late_p99_us"] = elq::bench::Percentile(late, 0.99);
        // Percentile sorted late in place, so its last element is the largest.
        state.counters["late_max_us"] = static_cast<double>(late.back());
    }
}
BENCHMARK(BM_InternalClockTempo)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
