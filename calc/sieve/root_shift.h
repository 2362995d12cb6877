#pragma once

#include <cstdint>

namespace teilerwerk {

// Moves each sieve root from first to end by its delta modulo its prime, up or down: roots and
// deltas lie below their primes. Runs on the widest vector unit this CPU has.
void MoveRoots(const std::uint32_t* primes, const std::uint32_t* deltas, bool up, std::uint32_t* roots1,
    std::uint32_t* roots2, std::uint32_t first, std::uint32_t end);

// The roots of the primes from first to end, each larger than the sieve's interval, for the next
// polynomial: each root moves by its delta modulo its prime, up or down (not at all where deltas
// is null). Bit k of word w of inside1 (inside2) is set where the prime first + 64 w + k is not
// skipped and its first (second) root falls inside the interval, below interval; both hold
// (end - first + 63) / 64 words. Runs on the widest vector unit this CPU has.
void MoveHugePrimeRoots(const std::uint32_t* primes, const std::uint32_t* deltas, bool up,
    const std::uint8_t* skipped, std::uint32_t* roots1, std::uint32_t* roots2, std::uint32_t first,
    std::uint32_t end, std::uint32_t interval, std::uint64_t* inside1, std::uint64_t* inside2);

}  // namespace teilerwerk
