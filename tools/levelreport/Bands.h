#pragma once
// Confidence bands for the level report's figures, from a level's games alone.
#include <vector>

namespace levelreport {

struct Band {
  double low = 0, high = 0;
};

// The Wilson score interval of a rate of `wins` in `games` at about 95 % (z = 1.96); [0, 1]
// when there are no games.
Band WilsonBand(int wins, int games, double z = 1.96);

// A distribution-free band of about 95 % (at least 95 % coverage) for the median of the
// values: the order statistics whose ranks a fair coin's binomial puts 2.5 % beyond on each
// side. With fewer than 6 values no such ranks exist and the band is the whole range.
// {0, 0} when there are no values.
Band MedianBand(std::vector<double> values);

}  // namespace levelreport
