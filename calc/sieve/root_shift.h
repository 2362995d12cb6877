#pragma once

#include <cstdint>

namespace teilerwerk {

// Moves each sieve root from first to end by its delta modulo its prime, up or down: roots and
// deltas lie below their primes. Runs on the widest vector unit this CPU has.
void MoveRoots(const std::uint32_t* primes, const std::uint32_t* deltas, bool up, std::uint32_t* roots1,
    std::uint32_t* roots2, std::uint32_t first, std::uint32_t end);

// The widest vector's lanes of 32 bits, which a vector store may write past the last hit.
inline constexpr std::uint32_t HugePrimeHitsSlack = 64;

// The roots of the primes from first to end, each larger than the sieve's interval, for the next
// polynomial: each root moves by its delta modulo its prime, up or down (not at all where deltas
// is null), and, for the primes not skipped, each root that falls inside the interval, below
// interval, is written to positions with its prime's index less indexBase to indexes. Returns how
// many were written; both arrays have room for two per prime and HugePrimeHitsSlack more. Runs on
// the widest vector unit this CPU has.
std::uint32_t MoveHugePrimeRoots(const std::uint32_t* primes, const std::uint32_t* deltas, bool up,
    const std::uint8_t* skipped, std::uint32_t* roots1, std::uint32_t* roots2, std::uint32_t first,
    std::uint32_t end, std::uint32_t interval, std::uint32_t indexBase, std::uint32_t* positions,
    std::uint32_t* indexes);

}  // namespace teilerwerk
