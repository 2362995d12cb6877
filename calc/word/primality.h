#pragma once

#include <cstdint>

namespace teilerwerk {

// Whether n is prime, for every 64-bit n: the Baillie-PSW test, a strong probable-prime test to
// base 2 and a strong Lucas test, which no composite below 2^64 passes.
bool IsPrime(std::uint64_t n);

// Whether an odd n above 1 passes the strong probable-prime test to base 2: every prime does, and
// few composites. A third of IsPrime's work and more, where a rare composite taken for a prime costs
// no more than a missed chance.
bool IsStrongProbablePrimeToBase2(std::uint64_t n);

}  // namespace teilerwerk
