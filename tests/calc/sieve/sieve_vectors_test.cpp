// The sieve's vector loops on every vector unit, against the same arithmetic done plainly: a lane
// lost in a remainder loop or a wrong mask would cost relations without any wrong answer.
#include "calc/sieve/bucket_hits.h"
#include "calc/sieve/root_shift.h"
#include "calc/sieve/sieve_scan.h"
#include "tests/calc/each_target.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace teilerwerk {
namespace {

using SieveVectorsTest = EachTargetTest;

std::vector<std::uint32_t> PrimesBetween(std::uint32_t low, std::uint32_t high)
{
    std::vector<std::uint32_t> primes;
    for (std::uint32_t n = low; n < high; ++n) {
        bool prime = n > 1;
        for (std::uint32_t d = 2; d * d <= n && prime; ++d) {
            prime = n % d != 0;
        }
        if (prime) {
            primes.push_back(n);
        }
    }
    return primes;
}

std::vector<std::uint32_t> RootsBelow(const std::vector<std::uint32_t>& primes, std::mt19937& random)
{
    std::vector<std::uint32_t> roots;
    for (const std::uint32_t p : primes) {
        roots.push_back(std::uniform_int_distribution<std::uint32_t>(0, p - 1)(random));
    }
    return roots;
}

TEST_P(SieveVectorsTest, DividingPrimesAreThoseWhoseRootsThePositionMeets)
{
    std::mt19937 random(29);
    const std::vector<std::uint32_t> primes = PrimesBetween(41, 1u << 15);
    const std::vector<std::uint32_t> roots1 = RootsBelow(primes, random);
    const std::vector<std::uint32_t> roots2 = RootsBelow(primes, random);
    std::vector<float> inverses;
    for (const std::uint32_t p : primes) {
        inverses.push_back(1.0F / static_cast<float>(p));
    }
    // Not a multiple of any vector's lanes at either end.
    const auto first = 3u;
    const auto end = static_cast<std::uint32_t>(primes.size() - 5);
    std::uniform_int_distribution<std::uint32_t> positions(0, (1u << 20) - 1);
    std::vector<std::uint32_t> found;
    for (int trial = 0; trial < 3000; ++trial) {
        const std::uint32_t position = positions(random);
        std::vector<std::uint32_t> expected;
        for (std::uint32_t i = first; i < end; ++i) {
            const std::uint32_t remainder = position % primes[i];
            if (remainder == roots1[i] || remainder == roots2[i]) {
                expected.push_back(i);
            }
        }
        found.clear();
        FindDividingPrimes(
            position, primes.data(), inverses.data(), roots1.data(), roots2.data(), first, end, found);
        ASSERT_EQ(found, expected) << "position " << position;
    }
}

TEST_P(SieveVectorsTest, BucketHitsAreTheEntriesAtTheCandidates)
{
    std::mt19937 random(31);
    constexpr std::uint32_t Mask = (1u << 15) - 1;
    std::vector<std::uint32_t> entries(5001);
    for (std::uint32_t& entry : entries) {
        // Positions from a narrow range, so that every candidate list meets several entries.
        entry = (static_cast<std::uint32_t>(random()) & ~Mask) | (random() % 2000);
    }
    for (const std::uint32_t count : {0u, 1u, 3u, 17u}) {
        std::vector<std::uint32_t> candidates;
        for (std::uint32_t c = 0; c < count; ++c) {
            candidates.push_back(static_cast<std::uint32_t>(random() % 2000));
        }
        std::vector<std::uint32_t> expected;
        for (std::uint32_t i = 7; i < entries.size() - 2; ++i) {
            if (std::find(candidates.begin(), candidates.end(), entries[i] & Mask) != candidates.end()) {
                expected.push_back(i);
            }
        }
        std::vector<std::uint32_t> found{99};
        FindBucketHits(
            entries.data(), 7, static_cast<std::uint32_t>(entries.size() - 2), Mask, candidates, found);
        expected.insert(expected.begin(), 99);
        EXPECT_EQ(found, expected) << count << " candidates";
    }
}

TEST_P(SieveVectorsTest, MovedRootsAreTheRootsPlusOrMinusTheDeltaModuloTheirPrimes)
{
    std::mt19937 random(37);
    std::vector<std::uint32_t> primes = PrimesBetween(2, 2000);
    // The largest primes a factor base may hold, where a sum of root and delta nears 2^27.
    primes.insert(primes.end(), {67108859u, 67108837u, 67108819u});
    const std::vector<std::uint32_t> deltas = RootsBelow(primes, random);
    for (const bool up : {true, false}) {
        std::vector<std::uint32_t> roots1 = RootsBelow(primes, random);
        std::vector<std::uint32_t> roots2 = RootsBelow(primes, random);
        std::vector<std::uint32_t> expected1 = roots1;
        std::vector<std::uint32_t> expected2 = roots2;
        const auto end = static_cast<std::uint32_t>(primes.size());
        for (std::uint32_t i = 1; i < end; ++i) {
            const std::uint64_t p = primes[i];
            expected1[i] = static_cast<std::uint32_t>(
                up ? (roots1[i] + deltas[i]) % p : (roots1[i] + p - deltas[i]) % p);
            expected2[i] = static_cast<std::uint32_t>(
                up ? (roots2[i] + deltas[i]) % p : (roots2[i] + p - deltas[i]) % p);
        }
        MoveRoots(primes.data(), deltas.data(), up, roots1.data(), roots2.data(), 1, end);
        EXPECT_EQ(roots1, expected1) << (up ? "up" : "down");
        EXPECT_EQ(roots2, expected2) << (up ? "up" : "down");
    }
}

// Buckets filled from the roots of primes from low on, for each block count and root move, beside
// the same done plainly.
class BucketFillCase {
public:
    static constexpr std::uint32_t BlockBits = 15;

    BucketFillCase(std::uint32_t blocks, std::uint32_t low)
        : blocks_(blocks)
        , interval_(blocks << BlockBits)
        , random_(41 + blocks)
        , primes_(PrimesBetween(low, interval_ + 12000))
        , deltas_(RootsBelow(primes_, random_))
        , skipped_(primes_.size())
        , end_(static_cast<std::uint32_t>(primes_.size() - 3))
    {
        for (std::size_t i = 0; i < primes_.size(); i += 7) {
            skipped_[i] = 1;
        }
    }

    // Fills the buckets through fill, which returns whether it did; checks them where it did.
    template <class Fill> void Check(Fill fill)
    {
        for (const int move : {0, 1, 2}) {
            const bool up = move == 1;
            std::vector<std::uint32_t> roots1 = RootsBelow(primes_, random_);
            std::vector<std::uint32_t> roots2 = RootsBelow(primes_, random_);
            const std::vector<std::uint32_t> before1 = roots1;
            const std::vector<std::uint32_t> before2 = roots2;
            std::vector<std::uint32_t> expected1 = roots1;
            std::vector<std::uint32_t> expected2 = roots2;
            std::vector<std::vector<std::uint32_t>> expectedBuckets(blocks_);
            for (std::uint32_t i = First; i < end_; ++i) {
                const std::uint64_t p = primes_[i];
                for (std::uint32_t* root : {&expected1[i], &expected2[i]}) {
                    if (move != 0) {
                        *root = static_cast<std::uint32_t>(
                            up ? (*root + deltas_[i]) % p : (*root + p - deltas_[i]) % p);
                    }
                    for (std::uint32_t position = *root; skipped_[i] == 0 && position < interval_;
                         position += primes_[i]) {
                        expectedBuckets[position >> BlockBits].push_back(
                            (i - TagFirst) << 16 | (position & ((1u << BlockBits) - 1)));
                    }
                }
            }
            // Room for every hit and a whole vector more, and a guard after the last bucket.
            const std::size_t capacity = 2 * primes_.size() * blocks_ + 64;
            std::vector<std::uint32_t> storage(capacity * (blocks_ + 1), 0xFFFFFFFF);
            std::vector<std::uint32_t*> ends;
            for (std::uint32_t block = 0; block < blocks_; ++block) {
                ends.push_back(storage.data() + capacity * block);
            }
            if (!fill(primes_.data(), move != 0 ? deltas_.data() : nullptr, up, skipped_.data(),
                    roots1.data(), roots2.data(), First, end_,
                    RootBuckets{BlockBits, blocks_, interval_, TagFirst, ends.data()})) {
                EXPECT_EQ(roots1, before1);
                EXPECT_EQ(roots2, before2);
                continue;
            }
            for (std::uint32_t block = 0; block < blocks_; ++block) {
                std::vector<std::uint32_t> bucket(storage.data() + capacity * block, ends[block]);
                std::sort(bucket.begin(), bucket.end());
                std::sort(expectedBuckets[block].begin(), expectedBuckets[block].end());
                EXPECT_EQ(bucket, expectedBuckets[block])
                    << blocks_ << " blocks, block " << block << ", move " << move;
            }
            EXPECT_EQ(roots1, expected1) << blocks_ << " blocks, move " << move;
            EXPECT_EQ(roots2, expected2) << blocks_ << " blocks, move " << move;
            EXPECT_TRUE(std::all_of(storage.end() - capacity, storage.end(),
                [](std::uint32_t entry) { return entry == 0xFFFFFFFF; }))
                << blocks_ << " blocks, move " << move;
        }
    }

private:
    // Not a multiple of any vector's lanes at either end.
    static constexpr std::uint32_t First = 2;
    static constexpr std::uint32_t TagFirst = 1;
    const std::uint32_t blocks_;
    const std::uint32_t interval_;
    std::mt19937 random_;
    const std::vector<std::uint32_t> primes_;
    const std::vector<std::uint32_t> deltas_;
    std::vector<std::uint8_t> skipped_;
    const std::uint32_t end_;
};

// Each block count takes its own path: buckets' ends in registers for a few blocks on wide
// vectors, a buffer otherwise.
TEST_P(SieveVectorsTest, HugePrimesFillTheBucketsOfTheBlocksTheirMovedRootsFallInto)
{
    for (const std::uint32_t blocks : {1u, 2u, 3u, 4u, 6u}) {
        BucketFillCase(blocks, blocks << BucketFillCase::BlockBits).Check([](auto... arguments) {
            FillHugePrimeBuckets(arguments...);
            return true;
        });
    }
}

TEST_P(SieveVectorsTest, PrimesOfABlockOrMoreFillTheBucketsOfEachBlockTheirRootsStepInto)
{
    for (const std::uint32_t blocks : {1u, 2u, 3u, 4u, 6u}) {
        BucketFillCase(blocks, 1u << BucketFillCase::BlockBits).Check([](auto... arguments) {
            return FillLargePrimeBuckets(arguments...);
        });
    }
}

INSTANTIATE_TEST_SUITE_P(EachTarget, SieveVectorsTest, testing::ValuesIn(EachTarget()), TargetParamName);

}  // namespace
}  // namespace teilerwerk
