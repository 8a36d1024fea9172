// Interpreter speed: a Main loop of LET ADD and DOWHILE, headless.
#include <benchmark/benchmark.h>

#include <string>

#include "base/clock.h"
#include "chains/chain_store.h"
#include "lang/interpreter.h"
#include "midi/midi_sender.h"

namespace {

// A host with nothing to do: every yield finds no pending event.
class HeadlessHost : public elq::lang::Host {
  public:
    void ProcessEvents() override { ++yields; }
    elq::Clock& GetClock() override { return clock; }
    std::vector<std::string> SelectedFolders() override { return {}; }
    int32_t ControlValue(int) override { return 0; }
    void ShowControlValue(int, int32_t) override {}
    elq::MidiSender& Midi() override { return sender; }
    void ShowMessage(const std::string&, const std::string&) override {}
    bool AskOkCancel(const std::string&) override { return false; }
    bool AskYesNo(const std::string&) override { return false; }

    elq::SystemClock clock;
    elq::NullMidiSender sender;
    int64_t yields = 0;
};

void BM_MainLoopLetAddDoWhile(benchmark::State& state) {
    const int64_t iterations = state.range(0);
    elq::ChainStore store;
    HeadlessHost host;
    elq::lang::Interpreter interpreter(store, host);
    elq::lang::SectionTexts texts;
    texts[0] = "DECLARE N NUMERIC\r\nDECLARE Sum NUMERIC\r\nDOWHILE N < " +
               std::to_string(iterations) + "\r\nLET N = ADD N 1\r\nLET Sum = ADD N N 3\r\nLOOP";
    if (!interpreter.CompileProgram(texts).ok) {
        state.SkipWithError("program does not compile");
        return;
    }
    for (auto _ : state)
        interpreter.Run();
    // DOWHILE, two LETs and LOOP per pass.
    state.SetItemsProcessed(state.iterations() * iterations * 4);
    state.counters["yields_per_run"] =
        static_cast<double>(host.yields) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MainLoopLetAddDoWhile)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
