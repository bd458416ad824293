#include "tools/levelreport/Bands.h"

#include <algorithm>
#include <cmath>

namespace levelreport {

Band WilsonBand(int wins, int games, double z) {
  if (games <= 0) return {0, 1};
  const double n = games, p = static_cast<double>(wins) / n, z2 = z * z;
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

Band MedianBand(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const int n = static_cast<int>(values.size());
  // The largest k with P(Binomial(n, 1/2) < k) <= 2.5 %: the median lies between the k-th
  // smallest and the k-th largest value (1-based) at least 95 % of the time. The sums run in
  // logarithms so that large n stay finite.
  double cumulative = 0;
  int k = 0;
  for (int j = 0; j < n; ++j) {
    const double logTerm = std::lgamma(n + 1.0) - std::lgamma(j + 1.0) - std::lgamma(n - j + 1.0) - n * std::log(2.0);
    const double next = cumulative + std::exp(logTerm);
    if (next > 0.025) break;
    cumulative = next;
    k = j + 1;
  }
  if (k < 1) return {values.front(), values.back()};
  return {values[static_cast<size_t>(k - 1)], values[static_cast<size_t>(n - k)]};
}

}  // namespace levelreport
