// From an input message queued on the backend's thread to the answer that the main thread sends
// for it, through the same path as standby: wait on the queue, deliver, send.
#include <benchmark/benchmark.h>

#include <sys/prctl.h>

#include <thread>

#include "base/clock.h"
#include "base/prompts.h"
#include "bench_stats.h"
#include "midi/midi_input_sink.h"
#include "midi/midi_ports.h"
#include "midi/short_message.h"
#include "midi/virtual_midi_backend.h"
#include "virtual_ports.h"

namespace {

// What a MIDI In section with SENDEVENT does: a note comes back transposed.
class TransposeSink : public elq::MidiInputSink {
  public:
    explicit TransposeSink(elq::OutputPorts& out) : out_(out) {}
    void MidiMessage(int, int status, int data1, int data2) override {
        out_.SendShort(elq::PackShort(status, (data1 + 12) & 0x7F, data2));
        ++answered;
    }
    int64_t answered = 0;

  private:
    elq::OutputPorts& out_;
};

void BM_InputToAnswer(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    prctl(PR_SET_TIMERSLACK, 1UL);
    for (auto _ : state) {
        elq::bench::VirtualPorts rig;
        elq::VirtualMidiBackend& backend = rig.backend;
        elq::MidiPorts& ports = rig.ports;
        TransposeSink sink(ports.Outputs());

        std::vector<int64_t> queuedAt(static_cast<size_t>(count));
        std::thread driver([&] {
            prctl(PR_SET_TIMERSLACK, 1UL);
            elq::SystemClock driverClock;
            for (int i = 0; i < count; ++i) {
                // 5,000 messages a second: five times what a MIDI cable carries, so that a stall
                // of the machine shows as the latency of a few messages, not of a pile-up.
                driverClock.SleepUs(200);
                queuedAt[static_cast<size_t>(i)] = driverClock.NowUs();
                backend.Inject(0, {0x90, static_cast<uint8_t>(i % 100), 100});
            }
        });
        uint64_t lost = 0;
        while (sink.answered + static_cast<int64_t>(lost) < count) {
            ports.InputQueue().WaitForMessage(1000);
            ports.DeliverPendingInput(sink);
            lost += ports.InputQueue().TakeDroppedCount();
        }
        driver.join();
        if (lost > 0) {
            state.SkipWithError("input was lost to a full queue");
            return;
        }

        std::vector<int64_t> latency;
        for (int i = 0; i < count; ++i) {
            const auto k = static_cast<size_t>(i);
            latency.push_back(backend.Sent()[k].timeUs - queuedAt[k]);
        }
        state.counters["p50_us"] = elq::bench::Percentile(latency, 0.50);
        state.counters["p90_us"] = elq::bench::Percentile(latency, 0.90);
        state.counters["p99_us"] = elq::bench::Percentile(latency, 0.99);
        state.counters["max_us"] = static_cast<double>(latency.back());
    }
}
BENCHMARK(BM_InputToAnswer)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
