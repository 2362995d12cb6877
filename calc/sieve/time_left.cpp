#include "calc/sieve/time_left.h"

#include <algorithm>
#include <cmath>

namespace teilerwerk {
namespace {

// Below this share the time left says little, and below a quarter of it the growth.
constexpr double LeastShare = 0.02;
constexpr double LeastShareForGrowth = LeastShare / 4;

// The sieve's share grows at least in proportion to the time, and the cycles of two large primes
// make it grow by no more than the cube.
constexpr double LeastExponent = 1.0;
constexpr double GreatestExponent = 3.0;

}  // namespace

double TimeLeft::Estimate(double elapsed, double share)
{
    samples_.emplace_back(elapsed, share);
    while (samples_.size() > 1 && samples_[1].first <= elapsed / 2) {
        samples_.pop_front();
    }
    if (share < LeastShare || elapsed <= 0.0) {
        return -1.0;
    }
    double exponent = LeastExponent;
    const auto [halfTime, halfShare] = samples_.front();
    if (halfShare >= LeastShareForGrowth && halfTime > 0.0 && halfTime < elapsed && halfShare < share) {
        exponent = std::clamp(
            std::log(share / halfShare) / std::log(elapsed / halfTime), LeastExponent, GreatestExponent);
    }
    return elapsed * (std::pow(1.0 / std::min(share, 1.0), 1.0 / exponent) - 1.0);
}

}  // namespace teilerwerk
