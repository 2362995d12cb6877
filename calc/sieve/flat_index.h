#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace teilerwerk {

// Keys of 64 bits, none of them 0, each with a small number, in two arrays and no allocation per
// entry: the sieve keeps millions of large primes and relations, which a map of nodes would spread
// over the heap, at four times the memory, and take long to free when a stop comes.
class FlatIndex {
public:
    // The key's number where it is there already; otherwise the key gets value. Says which.
    std::pair<std::uint32_t, bool> Insert(std::uint64_t key, std::uint32_t value);

    std::size_t Size() const { return size_; }

private:
    std::size_t Slot(std::uint64_t key) const;
    void Grow();

    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> values_;
    std::size_t size_ = 0;
};

}  // namespace teilerwerk
