#include "calc/sieve/flat_index.h"

#include <bit>

namespace teilerwerk {
namespace {

constexpr std::size_t FirstCapacity = 1024;

// The table grows once it is this full: longer runs of taken slots would slow every look-up.
constexpr std::size_t FullNumerator = 7;
constexpr std::size_t FullDenominator = 10;

}  // namespace

std::pair<std::uint32_t, bool> FlatIndex::Insert(std::uint64_t key, std::uint32_t value)
{
    if ((size_ + 1) * FullDenominator > keys_.size() * FullNumerator) {
        Grow();
    }
    const std::size_t mask = keys_.size() - 1;
    for (std::size_t slot = Slot(key);; slot = (slot + 1) & mask) {
        if (keys_[slot] == key) {
            return {values_[slot], false};
        }
        if (keys_[slot] == 0) {
            keys_[slot] = key;
            values_[slot] = value;
            ++size_;
            return {value, true};
        }
    }
}

// Fibonacci hashing: the top bits of the key times 2^64 over the golden ratio.
std::size_t FlatIndex::Slot(std::uint64_t key) const
{
    const int bits = std::countr_zero(keys_.size());
    return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ULL) >> (64 - bits));
}

void FlatIndex::Grow()
{
    std::vector<std::uint64_t> keys = std::move(keys_);
    std::vector<std::uint32_t> values = std::move(values_);
    const std::size_t capacity = keys.empty() ? FirstCapacity : keys.size() * 2;
    keys_.assign(capacity, 0);
    values_.assign(capacity, 0);
    const std::size_t mask = capacity - 1;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] != 0) {
            std::size_t slot = Slot(keys[i]);
            while (keys_[slot] != 0) {
                slot = (slot + 1) & mask;
            }
            keys_[slot] = keys[i];
            values_[slot] = values[i];
        }
    }
}

}  // namespace teilerwerk
