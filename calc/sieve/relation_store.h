#pragma once

#include "calc/sieve/relation.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace teilerwerk {

// Relations packed into one array of words, a few dozen bytes each rather than the hundreds that
// separate allocations take: the sieve keeps hundreds of thousands of partial relations.
class RelationStore {
public:
    void Add(const Relation& relation);
    // The relation at index in other, after those here.
    void Add(const RelationStore& other, std::size_t index);

    Relation Get(std::size_t index) const;
    std::size_t Size() const { return starts_.size(); }
    std::size_t LargePrimeCount(std::size_t index) const { return words_[starts_[index] + 1]; }
    // The relation's large primes, the smaller first; 1 where it has fewer.
    std::uint64_t LargePrime(std::size_t index, std::size_t which) const;
    // 64 bits that tell the relation's root from others, never 0: two relations with the same root
    // are the same relation, found twice.
    std::uint64_t RootFingerprint(std::size_t index) const;

private:
    std::vector<std::uint32_t> words_;
    std::vector<std::size_t> starts_;
};

}  // namespace teilerwerk
