#pragma once

// The 90th percentile of a benchmark's repetitions, for the paints whose slow tail matters
// as much as their middle: a drag shows every paint, and the slow ones are the ones seen.
// One paint per repetition gives the percentile over single paints:
//   --benchmark_repetitions=50 --benchmark_min_time=0.000001

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace qb::bench {

inline double Percentile90(const std::vector<double>& times) {
    if (times.empty()) return 0.0;
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    // The smallest time that at least 90 percent of the repetitions do not exceed.
    const auto rank = static_cast<std::size_t>(std::ceil(0.9 * static_cast<double>(sorted.size())));
    return sorted[std::max<std::size_t>(rank, 1) - 1];
}

}  // namespace qb::bench
