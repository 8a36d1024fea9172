// Reading and writing MIDI files of 1,000,000 events: format 0, and format 1 with 16
// interleaved tracks. Also the memory a loaded 1,000,000-event chain takes.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "../tests/chains/smf_test_files.h"
#include "chains/chain_store.h"
#include "chains/smf_reader.h"
#include "chains/smf_writer.h"

namespace {

constexpr int kEvents = 1'000'000;

// The two files are generated once, on the first call, and kept for the whole process in the
// function-local statics, so no timed loop ever pays for building them; any format other than 0
// gets the format-1 file of 16 tracks.
const std::string& File(int format) {
    static const std::string zero = elq::test::GeneratedMidiFile(0, 1, kEvents);
    static const std::string one = elq::test::GeneratedMidiFile(1, 16, kEvents);
    return format == 0 ? zero : one;
}

// Walks chain 1 from First along the Next links until a pointer is no longer an event pointer; an
// empty chain gives 0.
int64_t EventsOf(const elq::ChainStore& store) {
    int64_t count = 0;
    for (elq::Pointer p = store.First(1); elq::ChainStore::IsEventPointer(p);
         p = store.Event(p).Next) {
        ++count;
    }
    return count;
}

void BM_Read(benchmark::State& state) {
    const std::string& file = File(static_cast<int>(state.range(0)));
    int64_t events = 0;
    for (auto _ : state) {
        // Both pauses keep the store's allocation, the count and the freeing of a million events
        // out of the time, so that only ReadMidiBytes is measured.
        state.PauseTiming();
        auto store = std::make_unique<elq::ChainStore>();
        state.ResumeTiming();
        elq::ReadMidiBytes(*store, 1, file, "bench.mid");
        state.PauseTiming();
        events = EventsOf(*store);
        store.reset();
        state.ResumeTiming();
    }
    // events holds the count of the last iteration; items per second takes it to be the same for
    // every iteration.
    state.SetItemsProcessed(state.iterations() * events);
    state.counters["events"] = static_cast<double>(events);
}
BENCHMARK(BM_Read)->Arg(0)->Arg(1)->ArgName("format")->Unit(benchmark::kMillisecond);

// Loading into a store that already holds a file of the same size, as a batch run does: the
// old events are cleared and their records reused.
void BM_Reload(benchmark::State& state) {
    const std::string& file = File(static_cast<int>(state.range(0)));
    elq::ChainStore store;
    // This first load is untimed, so that every timed load meets a store that already holds the
    // same file.
    elq::ReadMidiBytes(store, 1, file, "bench.mid");
    const int64_t events = EventsOf(store);
    for (auto _ : state)
        elq::ReadMidiBytes(store, 1, file, "bench.mid");
    state.SetItemsProcessed(state.iterations() * events);
}
BENCHMARK(BM_Reload)->Arg(0)->Arg(1)->ArgName("format")->Unit(benchmark::kMillisecond);

void BM_Write(benchmark::State& state) {
    elq::ChainStore store;
    elq::ReadMidiBytes(store, 1, File(static_cast<int>(state.range(0))), "bench.mid");
    const int64_t events = EventsOf(store);
    size_t bytes = 0;
    for (auto _ : state) {
        // The store is read once before the loop, so each iteration times only the building of the
        // bytes; DoNotOptimize keeps the string from being dropped, and bytes ends as the size of
        // the last one written.
        const std::string written = elq::BuildMidiBytes(store, 1);
        bytes = written.size();
        benchmark::DoNotOptimize(written.data());
    }
    state.SetItemsProcessed(state.iterations() * events);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Write)->Arg(0)->Arg(1)->ArgName("format")->Unit(benchmark::kMillisecond);

// A format-0 file of note pairs with a 4/4 time signature on every second bar line: every
// signature read changes the bar grid of the chain so far.
std::string FileWithTimeSignatures(int events) {
    using elq::test::Bytes;
    std::string track;
    int delta = 0;
    // Each pair takes 120 ticks: its note-on, then the note-off 60 ticks later, then a 60-tick gap
    // before the next pair. A signature comes every 64 pairs, that is every 7,680 ticks, and it
    // takes over the pending delta. The note-on that follows it gets a delta of 0. With 10,000
    // events there are 5,000 pairs and 79 signatures, and keys cycle from 36 to 83.
    for (int pair = 0; pair < events / 2; ++pair) {
        const int key = 36 + pair % 48;
        if (pair % 64 == 0) {
            track += Bytes({delta, 0xFF, 0x58, 4, 4, 2, 24, 8});
            delta = 0;
        }
        track += Bytes({delta, 0x90, key, 100, 60, 0x80, key, 0});
        delta = 60;
    }
    track += elq::test::kEndOfTrack;
    return elq::test::MidiFile(0, 480, {track});
}

void BM_ReadWithTimeSignatures(benchmark::State& state) {
    const std::string file = FileWithTimeSignatures(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<elq::ChainStore>();
        state.ResumeTiming();
        elq::ReadMidiBytes(*store, 1, file, "bench.mid");
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    // Items are the requested count, not what the file holds: events / 2 pairs of two note events,
    // plus the signatures.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadWithTimeSignatures)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

// Resident memory of the process in kB, from /proc/self/status.
double ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string word;
    // Reads the file word by word; the number after "VmRSS:" is in kB. If the file does not open
    // or has no such word, the result is 0.
    while (status >> word) {
        if (word == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb;
        }
    }
    return 0;
}

void BM_LoadedChainMemory(benchmark::State& state) {
    const std::string& file = File(0);
    double megabytes = 0;
    for (auto _ : state) {
        const double before = ResidentKb();
        auto store = std::make_unique<elq::ChainStore>();
        elq::ReadMidiBytes(*store, 1, file, "bench.mid");
        // The store is still alive at the second reading, so the difference in resident memory,
        // divided by 1024, is the loaded chain's cost in MB.
        megabytes = (ResidentKb() - before) / 1024;
        benchmark::DoNotOptimize(store.get());
    }
    state.counters["MB"] = megabytes;
}
BENCHMARK(BM_LoadedChainMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
