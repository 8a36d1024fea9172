// Loading MIDI files as a batch run meets them: the same big file again and again into one
// store, and files whose events are spread over many tracks. Each comparison is measured
// within one run and reported as a ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../tests/chains/smf_test_files.h"
#include "chains/chain_store.h"
#include "chains/smf_reader.h"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds one load of file into chain 1 of store takes.
double LoadSeconds(elq::ChainStore& store, const std::string& file) {
    const auto start = Clock::now();
    elq::ReadMidiBytes(store, 1, file, "bench.mid");
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The fastest of a few loads into a fresh store each; the store's set-up is not timed.
double FreshLoadSeconds(const std::string& file, int runs) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        auto store = std::make_unique<elq::ChainStore>();
        best = std::min(best, LoadSeconds(*store, file));
    }
    return best;
}

// A value from /proc/self/status in MB ("VmRSS:", "VmHWM:").
double StatusMegabytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == key) {
            double kb = 0;
            status >> kb;
            return kb / 1024;
        }
    }
    return 0;
}

// Ten loads of one 1,000,000-event file of 16 tracks into chain 1 of one store, against the
// fastest load into a fresh store. The pool's top and the resident memory after the first and
// the last load show whether the store keeps growing.
void BM_TenLoadsIntoOneStore(benchmark::State& state) {
    const std::string file = elq::test::GeneratedMidiFile(1, 16, 1'000'000);
    constexpr int kLoads = 10;
    for (auto _ : state) {
        const double fresh = FreshLoadSeconds(file, 3);
        elq::ChainStore store;
        std::vector<double> seconds;
        double firstRss = 0;
        elq::Pointer firstTop = 0;
        for (int load = 1; load <= kLoads; ++load) {
            seconds.push_back(LoadSeconds(store, file));
            if (load == 1) {
                firstRss = StatusMegabytes("VmRSS:");
                firstTop = store.PoolTop();
            }
        }
        const auto reloads = std::vector<double>(seconds.begin() + 1, seconds.end());
        double sum = 0;
        for (const double s : reloads)
            sum += s;
        const double mean = sum / static_cast<double>(reloads.size());
        const double worst = *std::max_element(reloads.begin(), reloads.end());
        state.SetIterationTime(sum + seconds.front());
        state.counters["fresh_ms"] = fresh * 1e3;
        state.counters["reload_mean_ms"] = mean * 1e3;
        state.counters["reload_worst_ms"] = worst * 1e3;
        state.counters["ratio_mean"] = mean / fresh;
        state.counters["ratio_worst"] = worst / fresh;
        state.counters["pool_top_1"] = firstTop;
        state.counters["pool_top_10"] = store.PoolTop();
        state.counters["rss_MB_1"] = firstRss;
        state.counters["rss_MB_10"] = StatusMegabytes("VmRSS:");
    }
}
BENCHMARK(BM_TenLoadsIntoOneStore)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// About events note events spread evenly over tracks tracks, which start one tick apart.
std::string FileOfTracks(int tracks, int events) {
    std::vector<std::string> chunks;
    for (int t = 0; t < tracks; ++t) {
        chunks.push_back(
            elq::test::NoteTrackEvents(events / tracks, t % 16, static_cast<uint32_t>(t % 480)));
    }
    return elq::test::MidiFile(1, 480, chunks);
}

void BM_ReadTracks(benchmark::State& state) {
    const std::string file = FileOfTracks(static_cast<int>(state.range(0)), 200'000);
    for (auto _ : state) {
        auto store = std::make_unique<elq::ChainStore>();
        state.SetIterationTime(LoadSeconds(*store, file));
    }
}
// 65,535 is the most tracks a file's header can announce.
BENCHMARK(BM_ReadTracks)
    ->Arg(10)
    ->Arg(1'000)
    ->Arg(65'535)
    ->ArgName("tracks")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same 200,000 events in 1,000 tracks against 10 tracks, each the fastest of five loads.
void BM_ManyTracksAgainstFew(benchmark::State& state) {
    const std::string few = FileOfTracks(10, 200'000);
    const std::string many = FileOfTracks(1'000, 200'000);
    for (auto _ : state) {
        const double fewSeconds = FreshLoadSeconds(few, 5);
        const double manySeconds = FreshLoadSeconds(many, 5);
        state.SetIterationTime(fewSeconds + manySeconds);
        state.counters["tracks10_ms"] = fewSeconds * 1e3;
        state.counters["tracks1000_ms"] = manySeconds * 1e3;
        state.counters["ratio"] = manySeconds / fewSeconds;
    }
}
BENCHMARK(BM_ManyTracksAgainstFew)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
