#pragma once
// The summary every benchmark prints: the median and the 10th and 90th
// percentiles of its samples (nearest rank, no interpolation), since shared
// machines make single timings and means meaningless.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

struct Stats {
    double median = 0, p10 = 0, p90 = 0;
};

// `samples` must not be empty.
inline Stats statsOf(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        return samples[static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1))];
    };
    return {at(0.5), at(0.1), at(0.9)};
}

}  // namespace bench
