#pragma once

#include "calc/sieve/relation.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace teilerwerk {

// Relations packed as bytes, sixty or so each rather than the hundreds that separate allocations
// take: the sieve keeps millions of partial relations at 90 to 100 digits. The bytes lie in chunks
// of fixed size, so that the store grows without copying itself or holding twice its size.
class RelationStore {
public:
    void Add(const Relation& relation);
    // The relation at index in other, after those here.
    void Add(const RelationStore& other, std::size_t index);

    // The relation as added, but with its factors and large primes in increasing order.
    Relation Get(std::size_t index) const;
    std::size_t Size() const { return starts_.size(); }
    std::size_t LargePrimeCount(std::size_t index) const;
    // The relation's large primes, the smaller first; 1 where it has fewer.
    std::uint64_t LargePrime(std::size_t index, std::size_t which) const;
    // 64 bits that tell the relation's root from others, never 0: two relations with the same root
    // are the same relation, found twice.
    std::uint64_t RootFingerprint(std::size_t index) const;

private:
    const std::uint8_t* At(std::size_t index) const;
    std::size_t Length(std::size_t index) const;
    void Append(const std::uint8_t* bytes, std::size_t length);

    std::vector<std::vector<std::uint8_t>> chunks_;
    // Each relation's chunk in the high bits and its first byte's offset there in the low ones.
    std::vector<std::uint64_t> starts_;
    std::vector<std::uint8_t> encoded_;
    std::vector<std::uint32_t> sortedFactors_;
};

}  // namespace teilerwerk
