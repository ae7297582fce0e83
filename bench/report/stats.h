#pragma once
// Medians and percentiles of small samples.
#include <optional>
#include <vector>

namespace bench {

// Of an empty sample: nothing.
std::optional<double> median(std::vector<double> values);
// Nearest rank: the smallest value with at least p % of the sample at or below it.
std::optional<double> percentile(std::vector<double> values, double p);
std::optional<double> maximum(const std::vector<double>& values);

}  // namespace bench
