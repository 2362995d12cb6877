#pragma once

#include <cstdint>

namespace teilerwerk {

// Moves each sieve root from first to end by its delta modulo its prime, up or down: roots and
// deltas lie below their primes. Runs on the widest vector unit this CPU has.
void MoveRoots(const std::uint32_t* primes, const std::uint32_t* deltas, bool up, std::uint32_t* roots1,
    std::uint32_t* roots2, std::uint32_t first, std::uint32_t end);

}  // namespace teilerwerk
