// Percentiles of measured latencies for the benchmarks that report them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace elq::bench {

// The value below which the given fraction of samples lies (samples are sorted in place).
inline double Percentile(std::vector<int64_t>& samples, double fraction) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const auto index = static_cast<size_t>(fraction * static_cast<double>(samples.size() - 1));
    return static_cast<double>(samples[index]);
}

}  // namespace elq::bench
