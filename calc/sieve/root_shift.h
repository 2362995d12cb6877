#pragma once

#include <cstdint>

namespace teilerwerk {

// Moves each sieve root from first to end by its delta modulo its prime, up or down: roots and
// deltas lie below their primes. Runs on the widest vector unit this CPU has.
void MoveRoots(const std::uint32_t* primes, const std::uint32_t* deltas, bool up, std::uint32_t* roots1,
    std::uint32_t* roots2, std::uint32_t first, std::uint32_t end);

// Where the roots of the primes of at least a block go in the buckets.
struct RootBuckets {
    std::uint32_t blockBits;
    std::uint32_t blocks;
    std::uint32_t interval;
    // An entry keeps its prime's index less this in its upper 16 bits.
    std::uint32_t tagFirst;
    // For each block, where its bucket's next entry goes; a whole vector may be written there.
    std::uint32_t** fill;
};

// Moves the roots of the primes from first to end, each larger than the interval, by their deltas
// modulo their primes, up or down (not at all where deltas is null), and appends an entry for each
// root of a prime not skipped that falls inside the interval to its block's bucket: the prime's
// index less tagFirst in the upper 16 bits, the position within the block in the lower. Runs on
// the widest vector unit this CPU has.
void FillHugePrimeBuckets(const std::uint32_t* primes, const std::uint32_t* deltas, bool up,
    const std::uint8_t* skipped, std::uint32_t* roots1, std::uint32_t* roots2, std::uint32_t first,
    std::uint32_t end, const RootBuckets& buckets);

// The same for primes of at least a block each, where this CPU's vectors do it faster than a plain
// loop: true where they did, false, having done nothing, otherwise.
bool FillLargePrimeBuckets(const std::uint32_t* primes, const std::uint32_t* deltas, bool up,
    const std::uint8_t* skipped, std::uint32_t* roots1, std::uint32_t* roots2, std::uint32_t first,
    std::uint32_t end, const RootBuckets& buckets);

}  // namespace teilerwerk
