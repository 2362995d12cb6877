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
#include <utility>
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

TEST_P(SieveVectorsTest, HugePrimesHitTheIntervalWhereTheirMovedRootsFallInside)
{
    std::mt19937 random(41);
    constexpr std::uint32_t Interval = 5 * 32768;
    const std::vector<std::uint32_t> primes = PrimesBetween(Interval, Interval + 6000);
    const std::vector<std::uint32_t> deltas = RootsBelow(primes, random);
    std::vector<std::uint8_t> skipped(primes.size());
    for (std::size_t i = 0; i < primes.size(); i += 7) {
        skipped[i] = 1;
    }
    const auto first = 2u;
    const auto end = static_cast<std::uint32_t>(primes.size() - 3);
    for (const int move : {0, 1, 2}) {
        const bool up = move == 1;
        std::vector<std::uint32_t> roots1 = RootsBelow(primes, random);
        std::vector<std::uint32_t> roots2 = RootsBelow(primes, random);
        std::vector<std::uint32_t> expected1 = roots1;
        std::vector<std::uint32_t> expected2 = roots2;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> expectedHits;
        for (std::uint32_t i = first; i < end; ++i) {
            const std::uint64_t p = primes[i];
            for (std::uint32_t* root : {&expected1[i], &expected2[i]}) {
                if (move != 0) {
                    *root = static_cast<std::uint32_t>(
                        up ? (*root + deltas[i]) % p : (*root + p - deltas[i]) % p);
                }
                if (skipped[i] == 0 && *root < Interval) {
                    expectedHits.emplace_back(*root, i);
                }
            }
        }
        std::vector<std::uint64_t> inside1((end - first + 63) / 64, ~std::uint64_t{0});
        std::vector<std::uint64_t> inside2(inside1);
        MoveHugePrimeRoots(primes.data(), move != 0 ? deltas.data() : nullptr, up, skipped.data(),
            roots1.data(), roots2.data(), first, end, Interval, inside1.data(), inside2.data());
        std::vector<std::pair<std::uint32_t, std::uint32_t>> hits;
        // A bit past end would be a hit the caller takes for real.
        for (std::uint32_t bit = 0; bit < 64 * inside1.size(); ++bit) {
            const std::uint32_t i = first + bit;
            for (const auto& [inside, roots] : {std::pair{&inside1, &roots1}, std::pair{&inside2, &roots2}}) {
                if (((*inside)[bit / 64] >> (bit % 64) & 1) != 0) {
                    hits.emplace_back(i < end ? (*roots)[i] : Interval, i);
                }
            }
        }
        std::sort(hits.begin(), hits.end());
        std::sort(expectedHits.begin(), expectedHits.end());
        EXPECT_EQ(roots1, expected1) << "move " << move;
        EXPECT_EQ(roots2, expected2) << "move " << move;
        EXPECT_EQ(hits, expectedHits) << "move " << move;
    }
}

INSTANTIATE_TEST_SUITE_P(EachTarget, SieveVectorsTest, testing::ValuesIn(EachTarget()), TargetParamName);

}  // namespace
}  // namespace teilerwerk
