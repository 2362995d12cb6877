#pragma once

#include "calc/sieve/factor_base.h"
#include "calc/sieve/polynomial_family.h"
#include "calc/sieve/relation_store.h"

#include <gmpxx.h>

#include <array>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <vector>

namespace teilerwerk {

// The sieve's bounds for one number, shared by its threads.
struct SieveSetup {
    std::uint32_t blocks;
    // A sieve value of at least this is looked at closely.
    std::uint8_t threshold;
    // A cofactor below this is a large prime.
    std::uint64_t largePrimeBound;
    // A composite cofactor below this is split into two large primes; 0 where none is.
    std::uint64_t doubleLargePrimeBound;
};

// One thread's sieve: the polynomials of one family after another, in blocks that fit the first
// level cache, the primes larger than a block through buckets filled once per polynomial.
class PolynomialSieve {
public:
    static constexpr std::uint32_t BlockBits = 15;
    static constexpr std::uint32_t BlockSize = 1u << BlockBits;
    // The positions in the interval stay below 2^20.
    static constexpr std::uint32_t MaxBlocks = 32;

    PolynomialSieve(const FactorBase& factorBase, const SieveSetup& setup);

    // Sieves every polynomial of the family and adds the relations found to found; false where the
    // stop request came first.
    bool SieveFamily(const PolynomialFamily& family, RelationStore& found, const std::stop_token& stop);

private:
    struct Slice {
        std::uint32_t first;
        std::uint32_t end;
        std::uint8_t log;
    };
    struct LargeHit {
        std::uint32_t position;
        std::uint32_t index;
    };

    // How the roots move from one polynomial to the next: up by the deltas, or down.
    struct RootShift {
        const std::uint32_t* deltas = nullptr;
        bool up = false;
    };

    void StartFamily(const PolynomialFamily& family);
    RootShift NextPolynomial(const PolynomialFamily& family, std::uint32_t polynomial);
    void ShiftRoots(const RootShift& shift, std::uint32_t first, std::uint32_t end);
    void StartMediumPrimes();
    void FillBuckets(const RootShift& shift);
    void FillSteppingBuckets(
        std::uint32_t first, std::uint32_t end, std::array<std::uint32_t*, MaxBlocks + 1>& fill) const;
    std::uint32_t* Bucket(std::uint32_t block) const
    {
        return buckets_.get() + std::size_t{bucketCapacity_} * block;
    }
    void SieveBlock(std::uint32_t block);
    template <std::uint32_t hits> void SieveFewHits(std::uint32_t first, std::uint32_t end);
    void CollectLargeHits(std::uint32_t block);
    void CheckCandidate(const PolynomialFamily& family, std::uint32_t position, RelationStore& found);

    const FactorBase& factorBase_;
    const SieveSetup setup_;
    const std::uint32_t blockCount_;
    const std::uint32_t interval_;
    // The primes below smallEnd_ are not sieved; those from mediumEnd_ on go through the buckets.
    std::uint32_t smallEnd_ = 0;
    std::uint32_t mediumEnd_ = 0;
    // The primes from here on are larger than the interval.
    std::uint32_t hugeStart_ = 0;
    // Where the medium primes of at least a block over 8, 7, ..., 2 begin: from there each root
    // hits a block at most that often.
    std::array<std::uint32_t, 7> fewHitsStart_{};
    std::vector<Slice> slices_;
    // A candidate whose value, less the bits the sieve found, has more bits than this is dropped.
    double cofactorLimitBits_ = 0.0;
    // A cofactor below this, the square of the base's largest prime, is a prime: no prime of the
    // base divides it.
    std::uint64_t surelyPrimeBelow_ = 0;
    // The float nearest 1 / p for each medium prime p.
    std::vector<float> inverses_;
    // For each prime between a block and the interval, how often a root can fall into the interval.
    std::vector<std::uint8_t> bucketSteps_;

    // The current family and polynomial.
    mpz_class b_;
    std::vector<std::uint8_t> skipped_;
    std::vector<std::uint32_t> specialPrimes_;
    std::vector<std::uint32_t> roots1_;
    std::vector<std::uint32_t> roots2_;
    // For each term of B, the change of the roots when its sign turns, for each prime.
    std::vector<std::uint32_t> deltas_;
    std::vector<std::uint32_t> next1_;
    std::vector<std::uint32_t> next2_;

    std::unique_ptr<std::uint32_t[]> buckets_;
    std::uint32_t bucketCapacity_ = 0;
    // For each block, where each slice's entries begin, and the end.
    std::vector<std::uint32_t> sliceStarts_;
    std::vector<std::uint8_t> sieve_;
    std::vector<std::uint32_t> candidates_;
    std::vector<LargeHit> largeHits_;
    std::vector<std::uint32_t> hitEntries_;
    std::vector<std::uint32_t> dividing_;

    // Scratch numbers for a candidate.
    mpz_class value_;
    mpz_class root_;
    Relation relation_;
};

}  // namespace teilerwerk
