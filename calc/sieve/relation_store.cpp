#include "calc/sieve/relation_store.h"

#include <algorithm>
#include <cstddef>

namespace teilerwerk {
namespace {

// Each relation: the counts of its factors, its large primes and its root's words, then its
// factors, its large primes (two words each, low first) and its root's words (lowest first).
constexpr std::size_t HeaderWords = 3;

}  // namespace

void RelationStore::Add(const Relation& relation)
{
    starts_.push_back(words_.size());
    const std::size_t rootWords = (mpz_sizeinbase(relation.root.get_mpz_t(), 2) + 31) / 32;
    words_.push_back(static_cast<std::uint32_t>(relation.factors.size()));
    words_.push_back(static_cast<std::uint32_t>(relation.largePrimes.size()));
    words_.push_back(static_cast<std::uint32_t>(rootWords));
    words_.insert(words_.end(), relation.factors.begin(), relation.factors.end());
    std::vector<std::uint64_t> largePrimes = relation.largePrimes;
    std::sort(largePrimes.begin(), largePrimes.end());
    for (const std::uint64_t prime : largePrimes) {
        words_.push_back(static_cast<std::uint32_t>(prime));
        words_.push_back(static_cast<std::uint32_t>(prime >> 32));
    }
    const std::size_t rootStart = words_.size();
    words_.resize(rootStart + rootWords);
    mpz_export(
        words_.data() + rootStart, nullptr, -1, sizeof(std::uint32_t), 0, 0, relation.root.get_mpz_t());
}

void RelationStore::Add(const RelationStore& other, std::size_t index)
{
    const std::size_t start = other.starts_[index];
    const std::size_t end = index + 1 < other.starts_.size() ? other.starts_[index + 1] : other.words_.size();
    starts_.push_back(words_.size());
    words_.insert(words_.end(), other.words_.begin() + static_cast<std::ptrdiff_t>(start),
        other.words_.begin() + static_cast<std::ptrdiff_t>(end));
}

Relation RelationStore::Get(std::size_t index) const
{
    const std::uint32_t* words = words_.data() + starts_[index];
    const std::uint32_t factorCount = words[0];
    const std::uint32_t largePrimeCount = words[1];
    const std::uint32_t rootWords = words[2];
    Relation relation;
    const std::uint32_t* factors = words + HeaderWords;
    relation.factors.assign(factors, factors + factorCount);
    const std::uint32_t* largePrimes = factors + factorCount;
    for (std::uint32_t i = 0; i < largePrimeCount; ++i) {
        relation.largePrimes.push_back(
            largePrimes[2 * i] | static_cast<std::uint64_t>(largePrimes[2 * i + 1]) << 32);
    }
    mpz_import(relation.root.get_mpz_t(), rootWords, -1, sizeof(std::uint32_t), 0, 0,
        largePrimes + 2 * largePrimeCount);
    return relation;
}

std::uint64_t RelationStore::LargePrime(std::size_t index, std::size_t which) const
{
    const std::uint32_t* words = words_.data() + starts_[index];
    if (which >= words[1]) {
        return 1;
    }
    const std::uint32_t* prime = words + HeaderWords + words[0] + 2 * which;
    return prime[0] | static_cast<std::uint64_t>(prime[1]) << 32;
}

std::uint64_t RelationStore::RootFingerprint(std::size_t index) const
{
    const std::uint32_t* words = words_.data() + starts_[index];
    const std::uint32_t* root = words + HeaderWords + words[0] + 2 * words[1];
    const std::uint32_t rootWords = words[2];
    const std::uint64_t low = rootWords > 0 ? root[0] : 0;
    const std::uint64_t high = rootWords > 1 ? root[1] : 0;
    // A bijection, so that roots with different low words keep different fingerprints.
    const std::uint64_t mixed
        = ((high << 32 | low) ^ (std::uint64_t{rootWords} << 59)) * 0x9e3779b97f4a7c15ULL;
    return mixed != 0 ? mixed : 1;
}

}  // namespace teilerwerk
