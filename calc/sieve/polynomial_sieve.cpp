#include "calc/sieve/polynomial_sieve.h"

#include "calc/big/word_conversion.h"
#include "calc/sieve/bucket_hits.h"
#include "calc/sieve/family_roots.h"
#include "calc/sieve/root_shift.h"
#include "calc/sieve/sieve_scan.h"
#include "calc/word/primality.h"
#include "calc/word/prime_split.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

namespace teilerwerk {
namespace {

// The primes below this are not sieved: they hit often and add little, and the threshold allows
// for them. Trial division finds them in the candidates.
constexpr std::uint32_t SmallestSievedPrime = 40;

// A prime that is not sieved starts beyond the interval.
constexpr std::uint32_t Unreachable = 1u << 30;

// The bucket entries of a slice keep their prime's index relative to the slice's first in 16 bits.
constexpr std::uint32_t SliceLength = 1u << 16;

// The sieve's sum of logarithms, each rounded, may fall short of the bits the sieved primes take off
// a value by this much.
constexpr double CofactorMarginBits = 3.0;

// A bucket is filled a whole vector at a time, of at most this many entries.
constexpr std::uint32_t VectorSlack = 64;

}  // namespace

PolynomialSieve::PolynomialSieve(const FactorBase& factorBase, const SieveSetup& setup)
    : factorBase_(factorBase)
    , setup_(setup)
    , blockCount_(std::clamp(setup.blocks, 1u, MaxBlocks))
    , interval_(blockCount_ * BlockSize)
    , sieve_(BlockSize + 1)
{
    const std::vector<std::uint32_t>& primes = factorBase.primes;
    const auto firstAtLeast = [&](std::uint32_t bound) {
        return static_cast<std::uint32_t>(
            std::lower_bound(primes.begin() + 2, primes.end(), bound) - primes.begin());
    };
    smallEnd_ = firstAtLeast(SmallestSievedPrime);
    mediumEnd_ = std::max(smallEnd_, firstAtLeast(BlockSize));
    for (std::uint32_t k = 0; k < fewHitsStart_.size(); ++k) {
        const std::uint32_t hits = 8 - k;
        fewHitsStart_[k] = std::clamp(firstAtLeast((BlockSize + hits - 1) / hits), smallEnd_, mediumEnd_);
    }
    for (std::uint32_t first = mediumEnd_; first < factorBase.Size();) {
        std::uint32_t end = first;
        while (end < factorBase.Size() && end - first < SliceLength
            && factorBase.logs[end] == factorBase.logs[first]) {
            ++end;
        }
        slices_.push_back(Slice{first, end, factorBase.logs[first]});
        first = end;
    }
    sliceStarts_.resize(blockCount_ * (slices_.size() + 1));
    // Each root of a prime larger than a block falls into a block at most once.
    bucketCapacity_ = 2 * (factorBase.Size() - mediumEnd_) + VectorSlack;
    buckets_ = std::make_unique_for_overwrite<std::uint32_t[]>(
        std::size_t{bucketCapacity_} * blockCount_ + VectorSlack);
    hugeStart_ = std::max(mediumEnd_, firstAtLeast(interval_));
    bucketSteps_.resize(hugeStart_);
    for (std::uint32_t i = mediumEnd_; i < hugeStart_; ++i) {
        bucketSteps_[i] = static_cast<std::uint8_t>((interval_ + primes[i] - 1) / primes[i]);
    }
    cofactorLimitBits_
        = std::log2(static_cast<double>(std::max(setup.largePrimeBound, setup.doubleLargePrimeBound)))
        + CofactorMarginBits;
    surelyPrimeBelow_ = std::uint64_t{factorBase.LargestPrime()} * factorBase.LargestPrime();
    inverses_.resize(mediumEnd_);
    for (std::uint32_t i = smallEnd_; i < mediumEnd_; ++i) {
        inverses_[i] = 1.0F / static_cast<float>(primes[i]);
    }
}

bool PolynomialSieve::SieveFamily(
    const PolynomialFamily& family, RelationStore& found, const std::stop_token& stop)
{
    StartFamily(family);
    for (std::uint32_t polynomial = 0; polynomial < family.PolynomialCount(); ++polynomial) {
        const RootShift shift = polynomial == 0 ? RootShift{} : NextPolynomial(family, polynomial);
        StartMediumPrimes();
        FillBuckets(shift);
        for (std::uint32_t block = 0; block < blockCount_; ++block) {
            if (stop.stop_requested()) {
                return false;
            }
            SieveBlock(block);
            FindSieveCandidates(sieve_.data(), BlockSize, setup_.threshold, candidates_);
            if (candidates_.empty()) {
                continue;
            }
            CollectLargeHits(block);
            for (const std::uint32_t position : candidates_) {
                CheckCandidate(family, block * BlockSize + position, found);
            }
        }
    }
    return true;
}

void PolynomialSieve::StartFamily(const PolynomialFamily& family)
{
    const std::uint32_t size = factorBase_.Size();
    const std::size_t terms = family.bTerms.size();
    skipped_.assign(size, 0);
    std::fill(skipped_.begin(), skipped_.begin() + smallEnd_, 1);
    for (const std::uint32_t index : family.aFactors) {
        skipped_[index] = 1;
    }
    for (std::uint32_t i = smallEnd_; i < size; ++i) {
        if (factorBase_.roots[i] == 0) {
            skipped_[i] = 1;
        }
    }
    specialPrimes_.clear();
    for (std::uint32_t i = 2; i < size; ++i) {
        if (skipped_[i] != 0) {
            specialPrimes_.push_back(i);
        }
    }
    b_ = 0;
    for (const mpz_class& term : family.bTerms) {
        b_ += term;
    }
    roots1_.assign(size, 0);
    roots2_.assign(size, 0);
    next1_.assign(size, 0);
    next2_.assign(size, 0);
    deltas_.assign(terms * size, 0);
    FamilyTerms familyTerms{
        .aFactors = {}, .gammas = family.gammas, .halfInterval = interval_ / 2, .doubled = family.doubled};
    for (const std::uint32_t index : family.aFactors) {
        familyTerms.aFactors.push_back(factorBase_.primes[index]);
    }
    ComputeFamilyRoots(factorBase_.primes.data(), factorBase_.roots.data(), smallEnd_, size, familyTerms,
        roots1_.data(), roots2_.data(), deltas_.data(), size);
}

// Gray code order: from one polynomial to the next one term of B changes its sign, and every root
// moves by that term's delta. The medium primes move here, the large ones as they fill the buckets.
PolynomialSieve::RootShift PolynomialSieve::NextPolynomial(
    const PolynomialFamily& family, std::uint32_t polynomial)
{
    const auto term = static_cast<std::uint32_t>(std::countr_zero(polynomial));
    const RootShift shift{deltas_.data() + static_cast<std::size_t>(term) * factorBase_.Size(),
        (((polynomial ^ (polynomial >> 1)) >> term) & 1) != 0};
    if (shift.up) {
        b_ -= 2 * family.bTerms[term];
    } else {
        b_ += 2 * family.bTerms[term];
    }
    ShiftRoots(shift, smallEnd_, mediumEnd_);
    return shift;
}

void PolynomialSieve::ShiftRoots(const RootShift& shift, std::uint32_t first, std::uint32_t end)
{
    if (shift.deltas != nullptr) {
        MoveRoots(
            factorBase_.primes.data(), shift.deltas, shift.up, roots1_.data(), roots2_.data(), first, end);
    }
}

void PolynomialSieve::StartMediumPrimes()
{
    for (std::uint32_t i = smallEnd_; i < mediumEnd_; ++i) {
        const bool sieved = skipped_[i] == 0;
        next1_[i] = sieved ? roots1_[i] : Unreachable;
        next2_[i] = sieved ? roots2_[i] : Unreachable;
    }
}

void PolynomialSieve::FillBuckets(const RootShift& shift)
{
    std::array<std::uint32_t*, MaxBlocks + 1> fill{};
    for (std::uint32_t block = 0; block <= blockCount_; ++block) {
        fill[block] = Bucket(block);
    }
    const std::uint32_t* primes = factorBase_.primes.data();
    const std::uint8_t* skipped = skipped_.data();
    const std::size_t stride = slices_.size() + 1;
    for (std::size_t slice = 0; slice < slices_.size(); ++slice) {
        for (std::uint32_t block = 0; block < blockCount_; ++block) {
            sliceStarts_[block * stride + slice] = static_cast<std::uint32_t>(fill[block] - Bucket(block));
        }
        const Slice current = slices_[slice];
        const std::uint32_t split = std::clamp(hugeStart_, current.first, current.end);
        const RootBuckets into{BlockBits, blockCount_, interval_, current.first, fill.data()};
        if (!FillLargePrimeBuckets(primes, shift.deltas, shift.up, skipped, roots1_.data(), roots2_.data(),
                current.first, split, into)) {
            ShiftRoots(shift, current.first, split);
            FillSteppingBuckets(current.first, split, fill);
        }
        FillHugePrimeBuckets(primes, shift.deltas, shift.up, skipped, roots1_.data(), roots2_.data(), split,
            current.end, into);
    }
    for (std::uint32_t block = 0; block < blockCount_; ++block) {
        sliceStarts_[block * stride + slices_.size()]
            = static_cast<std::uint32_t>(fill[block] - Bucket(block));
    }
}

// As many steps as the prime can hit the interval: the count changes seldom from one prime to the
// next, so the branches are foreseen. A root lies below p, so all steps but the last fall inside;
// the last may go to the spare bucket.
void PolynomialSieve::FillSteppingBuckets(
    std::uint32_t first, std::uint32_t end, std::array<std::uint32_t*, MaxBlocks + 1>& fill) const
{
    // Locals, as the entries written through fill could otherwise alias the members.
    const std::uint32_t interval = interval_;
    const std::uint32_t blockCount = blockCount_;
    const std::uint32_t* primes = factorBase_.primes.data();
    const std::uint8_t* skipped = skipped_.data();
    const std::uint32_t* roots1 = roots1_.data();
    const std::uint32_t* roots2 = roots2_.data();
    const std::uint8_t* bucketSteps = bucketSteps_.data();
    for (std::uint32_t i = first; i < end; ++i) {
        if (skipped[i] != 0) {
            continue;
        }
        const std::uint32_t p = primes[i];
        const std::uint32_t tag = (i - first) << 16;
        std::uint32_t position1 = roots1[i];
        std::uint32_t position2 = roots2[i];
        for (std::uint32_t hit = 1; hit < bucketSteps[i]; ++hit) {
            *fill[position1 >> BlockBits]++ = tag | (position1 & (BlockSize - 1));
            *fill[position2 >> BlockBits]++ = tag | (position2 & (BlockSize - 1));
            position1 += p;
            position2 += p;
        }
        const std::uint32_t block1 = std::min(position1 >> BlockBits, blockCount);
        *fill[block1] = tag | (position1 & (BlockSize - 1));
        fill[block1] += position1 < interval ? 1 : 0;
        const std::uint32_t block2 = std::min(position2 >> BlockBits, blockCount);
        *fill[block2] = tag | (position2 & (BlockSize - 1));
        fill[block2] += position2 < interval ? 1 : 0;
    }
}

void PolynomialSieve::SieveBlock(std::uint32_t block)
{
    std::uint8_t* sieve = sieve_.data();
    std::memset(sieve, 0, BlockSize);
    // Locals, as the byte writes to the sieve could otherwise alias every member and array.
    const std::uint32_t* primes = factorBase_.primes.data();
    const std::uint8_t* logs = factorBase_.logs.data();
    std::uint32_t* next1 = next1_.data();
    std::uint32_t* next2 = next2_.data();
    const std::uint32_t smallEnd = smallEnd_;
    const std::uint32_t fewHitsStart = fewHitsStart_[0];
    for (std::uint32_t i = smallEnd; i < fewHitsStart; ++i) {
        const std::uint32_t p = primes[i];
        const std::uint8_t log = logs[i];
        std::uint32_t low = std::min(next1[i], next2[i]);
        const std::uint32_t gap = std::max(next1[i], next2[i]) - low;
        // Both roots at once while the higher is in the block, two steps at a time.
        if (gap < BlockSize) {
            const std::uint32_t end = BlockSize - gap;
            for (; low + p < end; low += 2 * p) {
                sieve[low] += log;
                sieve[low + gap] += log;
                sieve[low + p] += log;
                sieve[low + p + gap] += log;
            }
            if (low < end) {
                sieve[low] += log;
                sieve[low + gap] += log;
                low += p;
            }
        }
        if (low < BlockSize) {
            sieve[low] += log;
            next1[i] = low + p - BlockSize;
            next2[i] = low + gap - BlockSize;
        } else {
            next1[i] = low - BlockSize;
            next2[i] = low + gap - BlockSize;
        }
    }
    SieveFewHits<8>(fewHitsStart_[0], fewHitsStart_[1]);
    SieveFewHits<7>(fewHitsStart_[1], fewHitsStart_[2]);
    SieveFewHits<6>(fewHitsStart_[2], fewHitsStart_[3]);
    SieveFewHits<5>(fewHitsStart_[3], fewHitsStart_[4]);
    SieveFewHits<4>(fewHitsStart_[4], fewHitsStart_[5]);
    SieveFewHits<3>(fewHitsStart_[5], fewHitsStart_[6]);
    SieveFewHits<2>(fewHitsStart_[6], mediumEnd_);
    const std::size_t stride = slices_.size() + 1;
    const std::uint32_t* bucket = Bucket(block);
    for (std::size_t slice = 0; slice < slices_.size(); ++slice) {
        const std::uint8_t log = slices_[slice].log;
        const std::uint32_t end = sliceStarts_[block * stride + slice + 1];
        for (std::uint32_t entry = sliceStarts_[block * stride + slice]; entry < end; ++entry) {
            sieve[bucket[entry] & (BlockSize - 1)] += log;
        }
    }
}

// A prime of at least a block over hits hits it at most that often for each root: a fixed
// number of steps without branches, those past the block going to a spare byte at its end, costs
// less than the loop's mispredicted exits.
template <std::uint32_t hits> void PolynomialSieve::SieveFewHits(std::uint32_t first, std::uint32_t end)
{
    std::uint8_t* sieve = sieve_.data();
    // Locals, as the byte writes to the sieve could otherwise alias every member and array.
    const std::uint32_t* primes = factorBase_.primes.data();
    const std::uint8_t* logs = factorBase_.logs.data();
    std::uint32_t* next1 = next1_.data();
    std::uint32_t* next2 = next2_.data();
    for (std::uint32_t i = first; i < end; ++i) {
        const std::uint32_t p = primes[i];
        const std::uint8_t log = logs[i];
        std::uint32_t position1 = next1[i];
        std::uint32_t position2 = next2[i];
        // The steps are masks rather than choices, which the compiler would turn back into branches.
        for (std::uint32_t hit = 0; hit < hits; ++hit) {
            sieve[std::min(position1, BlockSize)] += log;
            sieve[std::min(position2, BlockSize)] += log;
            position1 += p & (0u - static_cast<std::uint32_t>(position1 < BlockSize));
            position2 += p & (0u - static_cast<std::uint32_t>(position2 < BlockSize));
        }
        next1[i] = position1 - BlockSize;
        next2[i] = position2 - BlockSize;
    }
}

void PolynomialSieve::CollectLargeHits(std::uint32_t block)
{
    largeHits_.clear();
    hitEntries_.clear();
    const std::uint32_t* starts = sliceStarts_.data() + block * (slices_.size() + 1);
    const std::uint32_t* bucket = Bucket(block);
    FindBucketHits(bucket, starts[0], starts[slices_.size()], BlockSize - 1, candidates_, hitEntries_);
    std::size_t slice = 0;
    for (const std::uint32_t entry : hitEntries_) {
        while (starts[slice + 1] <= entry) {
            ++slice;
        }
        largeHits_.push_back(
            LargeHit{bucket[entry] & (BlockSize - 1), slices_[slice].first + (bucket[entry] >> 16)});
    }
}

void PolynomialSieve::CheckCandidate(
    const PolynomialFamily& family, std::uint32_t position, RelationStore& found)
{
    const long x = static_cast<long>(position) - static_cast<long>(interval_ / 2);
    // Where doubled, the root is 2A x + B; the value over A is then 4 times the sieved one.
    mpz_mul_si(root_.get_mpz_t(), family.a.get_mpz_t(), family.doubled ? 2 * x : x);
    root_ += b_;
    value_ = root_ * root_ - factorBase_.kn;
    mpz_divexact(value_.get_mpz_t(), value_.get_mpz_t(), family.a.get_mpz_t());
    if (mpz_sgn(value_.get_mpz_t()) == 0) {
        return;
    }
    std::vector<std::uint32_t>& factors = relation_.factors;
    factors = family.aFactors;
    if (mpz_sgn(value_.get_mpz_t()) < 0) {
        factors.push_back(0);
        value_ = -value_;
    }
    const mp_bitcnt_t twos = mpz_scan1(value_.get_mpz_t(), 0);
    factors.insert(factors.end(), twos, 1);
    mpz_tdiv_q_2exp(value_.get_mpz_t(), value_.get_mpz_t(), twos);
    const auto divideOut = [&](std::uint32_t index) {
        const std::uint32_t p = factorBase_.primes[index];
        while (mpz_divisible_ui_p(value_.get_mpz_t(), p) != 0) {
            mpz_divexact_ui(value_.get_mpz_t(), value_.get_mpz_t(), p);
            factors.push_back(index);
        }
    };
    for (const std::uint32_t index : specialPrimes_) {
        divideOut(index);
    }
    // What the sieved primes leave of the value would be too large a cofactor: the costlier
    // division by them is spared.
    if (static_cast<double>(mpz_sizeinbase(value_.get_mpz_t(), 2)) - sieve_[position & (BlockSize - 1)]
        > cofactorLimitBits_) {
        return;
    }
    dividing_.clear();
    FindDividingPrimes(position, factorBase_.primes.data(), inverses_.data(), roots1_.data(), roots2_.data(),
        smallEnd_, mediumEnd_, dividing_);
    for (const std::uint32_t index : dividing_) {
        if (skipped_[index] == 0) {
            divideOut(index);
        }
    }
    const std::uint32_t inBlock = position & (BlockSize - 1);
    for (const LargeHit& hit : largeHits_) {
        if (hit.position == inBlock) {
            divideOut(hit.index);
        }
    }
    relation_.largePrimes.clear();
    if (mpz_cmp_ui(value_.get_mpz_t(), 1) != 0) {
        if (!FitsWord(value_)) {
            return;
        }
        const std::uint64_t cofactor = WordFrom(value_);
        if (cofactor < setup_.largePrimeBound) {
            relation_.largePrimes.push_back(cofactor);
        } else if (cofactor < setup_.doubleLargePrimeBound && cofactor >= surelyPrimeBelow_
            && !IsStrongProbablePrimeToBase2(cofactor)) {
            const std::vector<std::uint64_t> primes = SplitIntoPrimes(cofactor, factorBase_.LargestPrime());
            if (primes.size() != 2 || primes[1] >= setup_.largePrimeBound) {
                return;
            }
            relation_.largePrimes = primes;
        } else {
            return;
        }
    }
    mpz_abs(relation_.root.get_mpz_t(), root_.get_mpz_t());
    found.Add(relation_);
}

}  // namespace teilerwerk
