// From an input message queued on the backend's thread to the answer that a standby program's
// SENDEVENT hands to the backend: the real interpreter, port tables and input queue, with the
// virtual backend and the system clock.
#include <benchmark/benchmark.h>

#include <sys/prctl.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "bench_stats.h"
#include "chains/chain_store.h"
#include "lang/interpreter/interpreter.h"
#include "lang/runtime/host.h"
#include "lang/runtime/program_input_sink.h"
#include "midi/input_waking_clock.h"
#include "midi/midi_ports.h"
#include "midi/virtual_midi_backend.h"
#include "virtual_ports.h"

namespace {

class StandbyHost : public elq::lang::Host {
  public:
    StandbyHost(elq::MidiPorts& ports, elq::VirtualMidiBackend& backend, size_t answers)
        : ports_(ports), backend_(backend), answers_(answers), clock_(ports.InputQueue()) {}
    void Attach(elq::lang::Interpreter& interpreter) {
        interpreter_ = &interpreter;
        sink_ = std::make_unique<elq::lang::ProgramInputSink>(interpreter);
    }

    // Driver thread: returns once the program waits in standby.
    void WaitForStandby() {
        while (!standby_)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }

    // Input dropped by a full queue during the run.
    uint64_t Lost() const { return lost_; }

    void ProcessEvents() override {
        if (interpreter_->IsStandby()) standby_ = true;
        ports_.DeliverPendingInput(*sink_);
        lost_ += ports_.InputQueue().TakeDroppedCount();
        if (backend_.Sent().size() + lost_ >= answers_) interpreter_->Stop();
    }
    elq::Clock& GetClock() override { return clock_; }
    std::vector<std::string> SelectedFolders() override { return {}; }
    int32_t ControlValue(int) override { return 0; }
    void ShowControlValue(int, int32_t) override {}
    elq::MidiSender& Midi() override { return ports_.Outputs(); }
    void ShowMessage(const std::string&, const std::string&) override {}
    bool AskOkCancel(const std::string&) override { return false; }
    bool AskYesNo(const std::string&) override { return false; }

  private:
    elq::MidiPorts& ports_;
    elq::VirtualMidiBackend& backend_;
    size_t answers_;
    elq::InputWakingClock clock_;
    elq::lang::Interpreter* interpreter_ = nullptr;
    std::unique_ptr<elq::lang::ProgramInputSink> sink_;
    std::atomic<bool> standby_ = false;
    uint64_t lost_ = 0;
};

const elq::lang::SectionTexts kTranspose = {
    "STARTSTANDBY\r\n",
    "IF Type <= 2\r\nLET Databyte1 = ADD Databyte1 12\r\nENDIF\r\nSENDEVENT\r\n", "", "", ""};

void BM_StandbyAnswer(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    prctl(PR_SET_TIMERSLACK, 1UL);
    for (auto _ : state) {
        elq::bench::VirtualPorts rig;
        elq::VirtualMidiBackend& backend = rig.backend;
        elq::MidiPorts& ports = rig.ports;
        StandbyHost host(ports, backend, count);
        elq::ChainStore store;
        elq::lang::Interpreter interpreter(store, host);
        host.Attach(interpreter);
        if (!interpreter.CompileProgram(kTranspose).ok()) {
            state.SkipWithError("the program does not compile");
            return;
        }
        std::vector<int64_t> queuedAt(count);
        std::thread driver([&] {
            prctl(PR_SET_TIMERSLACK, 1UL);
            elq::SystemClock driverClock;
            host.WaitForStandby();  // what comes before standby is lost for the program
            for (size_t i = 0; i < count; ++i) {
                // 5,000 messages a second: five times what a MIDI cable carries, so that a stall
                // of the machine shows as the latency of a few messages, not of a pile-up.
                driverClock.SleepUs(200);
                queuedAt[i] = driverClock.NowUs();
                backend.Inject(0, {0x90, static_cast<uint8_t>(i % 100), 100});
            }
        });
        interpreter.Run();
        driver.join();
        if (host.Lost() > 0) {
            state.SkipWithError("input was lost to a full queue");
            return;
        }

        std::vector<int64_t> latency;
        for (size_t i = 0; i < count; ++i)
            latency.push_back(backend.Sent()[i].timeUs - queuedAt[i]);
        state.counters["p50_us"] = elq::bench::Percentile(latency, 0.50);
        state.counters["p99_us"] = elq::bench::Percentile(latency, 0.99);
        state.counters["max_us"] = static_cast<double>(latency.back());
    }
}
BENCHMARK(BM_StandbyAnswer)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
