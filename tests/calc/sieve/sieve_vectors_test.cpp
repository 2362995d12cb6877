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

// Each block count takes its own path: buckets' ends in registers for a few blocks on wide
// vectors, a buffer otherwise.
TEST_P(SieveVectorsTest, HugePrimesFillTheBucketsOfTheBlocksTheirMovedRootsFallInto)
{
    constexpr std::uint32_t BlockBits = 15;
    constexpr std::uint32_t TagFirst = 1;
    for (const std::uint32_t blocks : {1u, 2u, 3u, 4u, 6u}) {
        std::mt19937 random(41 + blocks);
        const std::uint32_t interval = blocks << BlockBits;
        const std::vector<std::uint32_t> primes = PrimesBetween(interval, interval + 12000);
        const std::vector<std::uint32_t> deltas = RootsBelow(primes, random);
        std::vector<std::uint8_t> skipped(primes.size());
        for (std::size_t i = 0; i < primes.size(); i += 7) {
            skipped[i] = 1;
        }
        // Not a multiple of any vector's lanes at either end.
        const auto first = 2u;
        const auto end = static_cast<std::uint32_t>(primes.size() - 3);
        // Room for every root and a whole vector more, and a guard after the last bucket.
        const std::size_t capacity = 2 * primes.size() + 64;
        for (const int move : {0, 1, 2}) {
            const bool up = move == 1;
            std::vector<std::uint32_t> roots1 = RootsBelow(primes, random);
            std::vector<std::uint32_t> roots2 = RootsBelow(primes, random);
            std::vector<std::uint32_t> expected1 = roots1;
            std::vector<std::uint32_t> expected2 = roots2;
            std::vector<std::vector<std::uint32_t>> expectedBuckets(blocks);
            for (std::uint32_t i = first; i < end; ++i) {
                const std::uint64_t p = primes[i];
                for (std::uint32_t* root : {&expected1[i], &expected2[i]}) {
                    if (move != 0) {
                        *root = static_cast<std::uint32_t>(
                            up ? (*root + deltas[i]) % p : (*root + p - deltas[i]) % p);
                    }
                    if (skipped[i] == 0 && *root < interval) {
                        expectedBuckets[*root >> BlockBits].push_back(
                            (i - TagFirst) << 16 | (*root & ((1u << BlockBits) - 1)));
                    }
                }
            }
            std::vector<std::uint32_t> storage(capacity * (blocks + 1), 0xFFFFFFFF);
            std::vector<std::uint32_t*> fill;
            for (std::uint32_t block = 0; block < blocks; ++block) {
                fill.push_back(storage.data() + capacity * block);
            }
            FillHugePrimeBuckets(primes.data(), move != 0 ? deltas.data() : nullptr, up, skipped.data(),
                roots1.data(), roots2.data(), first, end,
                HugePrimeBuckets{BlockBits, blocks, interval, TagFirst, fill.data()});
            for (std::uint32_t block = 0; block < blocks; ++block) {
                std::vector<std::uint32_t> bucket(storage.data() + capacity * block, fill[block]);
                std::sort(bucket.begin(), bucket.end());
                std::sort(expectedBuckets[block].begin(), expectedBuckets[block].end());
                EXPECT_EQ(bucket, expectedBuckets[block])
                    << blocks << " blocks, block " << block << ", move " << move;
            }
            EXPECT_EQ(roots1, expected1) << blocks << " blocks, move " << move;
            EXPECT_EQ(roots2, expected2) << blocks << " blocks, move " << move;
            EXPECT_TRUE(std::all_of(storage.end() - capacity, storage.end(),
                [](std::uint32_t entry) { return entry == 0xFFFFFFFF; }))
                << blocks << " blocks, move " << move;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachTarget, SieveVectorsTest, testing::ValuesIn(EachTarget()), TargetParamName);

}  // namespace
}  // namespace teilerwerk
