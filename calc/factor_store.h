#pragma once

#include <array>
#include <cstdint>

namespace teilerwerk {

inline constexpr int SlotCount = 51;
inline constexpr int SmallPrimeCount = 12;

// The working store of one calculation. FactorStore{} is the zeroed store.
struct FactorStore {
    // Every factor exactly, a small prime widened from its 16-bit entry.
    std::array<std::uint64_t, SlotCount> Factors{};
    std::array<double, SlotCount> Exponents{};
    double TrialLimit = 0.0;
    // What is left of the number is Number · 2^NumberShift. A whole double of 2^64 or more keeps
    // its twos beyond 64 bits in the shift, until the first pass divides them out with the others.
    std::uint64_t Number = 0;
    int NumberShift = 0;
    double Counter = 0.0;
    std::int16_t FactorCount = 0;
    std::array<std::int16_t, SmallPrimeCount> SmallPrimes{};
};

// Loads the small primes and clears every factor and exponent slot.
void ResetStore(FactorStore& store);

}  // namespace teilerwerk
