#pragma once

#include <deque>
#include <utility>

namespace teilerwerk {

// How long the sieve still needs, from how its share of the relations needed grew. The full
// relations come at a steady rate, but the cycles among partial relations at a growing one, the
// faster the more of them have two large primes: the share is taken to grow as a power of the
// time, whose exponent the last half of the time tells.
class TimeLeft {
public:
    // Records the share of the relations needed, from 0 to 1, found after elapsed seconds, and
    // returns the seconds still needed; -1 while too little is found to tell.
    double Estimate(double elapsed, double share);
    // Forgets the shares recorded, as when the relations needed change.
    void Restart() { samples_.clear(); }

private:
    // Times and shares, from about half the last time on.
    std::deque<std::pair<double, double>> samples_;
};

}  // namespace teilerwerk
