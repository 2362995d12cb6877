#include "calc/sieve/flat_index.h"
#include "calc/sieve/large_prime_graph.h"
#include "calc/sieve/quadratic_sieve.h"
#include "calc/sieve/relation_store.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <ostream>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace teilerwerk {
namespace {

constexpr bool Emulated = SIEVE_TESTS_EMULATED;

// A prime of the given number of digits, the same for each seed.
mpz_class SeededPrime(int digits, gmp_randclass& random)
{
    mpz_class low;
    mpz_ui_pow_ui(low.get_mpz_t(), 10, static_cast<unsigned long>(digits - 1));
    mpz_class prime;
    mpz_nextprime(prime.get_mpz_t(), mpz_class(low + random.get_z_range(9 * low)).get_mpz_t());
    return prime;
}

// The product of two primes of half the digits each, the hardest kind of number for its length.
mpz_class SeededSemiprime(int digits, unsigned long seed)
{
    gmp_randclass random(gmp_randinit_default);
    random.seed(seed);
    const mpz_class p = SeededPrime(digits / 2, random);
    return p * SeededPrime(digits - digits / 2, random);
}

bool IsProperDivisor(const mpz_class& divisor, const mpz_class& n)
{
    return divisor > 1 && divisor < n && n % divisor == 0;
}

bool IsPrime(const mpz_class& n) { return mpz_probab_prime_p(n.get_mpz_t(), 30) != 0; }

struct SieveCase {
    std::string name;
    mpz_class n;
    // Whether both parts are primes, so that the split is the whole factorisation.
    bool twoPrimes;
};

void PrintTo(const SieveCase& sieveCase, std::ostream* out) { *out << sieveCase.name; }

class QuadraticSieveTest : public testing::TestWithParam<SieveCase> { };

TEST_P(QuadraticSieveTest, SplitsTheNumber)
{
    const SieveCase& sieveCase = GetParam();
    const std::optional<mpz_class> divisor = QuadraticSieveDivisor(sieveCase.n, SearchControl({}, {}, 2));
    ASSERT_TRUE(divisor.has_value());
    ASSERT_TRUE(IsProperDivisor(*divisor, sieveCase.n));
    if (sieveCase.twoPrimes) {
        EXPECT_TRUE(IsPrime(*divisor));
        EXPECT_TRUE(IsPrime(sieveCase.n / *divisor));
    }
}

std::string CaseName(const testing::TestParamInfo<SieveCase>& info) { return info.param.name; }

// Under an emulator, which takes tens of times as long, one small number.
INSTANTIATE_TEST_SUITE_P(Small, QuadraticSieveTest,
    testing::Values(SieveCase{"semiprime30", SeededSemiprime(30, 1), true}), CaseName);

std::vector<SieveCase> NativeCases()
{
    if (Emulated) {
        return {};
    }
    return {SieveCase{"semiprime34", SeededSemiprime(34, 2), true},
        SieveCase{"semiprime40", SeededSemiprime(40, 3), true},
        SieveCase{"semiprime45", SeededSemiprime(45, 4), true},
        SieveCase{"semiprime50", SeededSemiprime(50, 5), true},
        // From 55 digits the factor base holds primes beyond a block, which go through the buckets.
        SieveCase{"semiprime56", SeededSemiprime(56, 8), true},
        // 2^101 - 1 = 7432339208719 · 341117531003194129 and 2^128 + 1, unbalanced products of two primes.
        SieveCase{"mersenne101", (mpz_class(1) << 101) - 1, true},
        SieveCase{"fermat7", (mpz_class(1) << 128) + 1, true},
        // The repunit of 29 ones has five prime factors, 3191 among them: the factor base meets it.
        SieveCase{"repunit29", mpz_class("11111111111111111111111111111"), false},
        // 43 is a multiplier the Knuth-Schroeppel function may choose; it must not hide the factor.
        SieveCase{"fortyThreeTimesAPrime", mpz_class("4300000000000000000000000013717"), true}};
}

INSTANTIATE_TEST_SUITE_P(Numbers, QuadraticSieveTest, testing::ValuesIn(NativeCases()), CaseName);

TEST(QuadraticSieveThreadsTest, GivesTheSameDivisorOnAnyNumberOfThreads)
{
    const mpz_class n = SeededSemiprime(42, 6);
    const std::optional<mpz_class> alone = QuadraticSieveDivisor(n, SearchControl({}, {}, 1));
    const std::optional<mpz_class> together = QuadraticSieveDivisor(n, SearchControl({}, {}, 3));
    ASSERT_TRUE(alone.has_value());
    ASSERT_TRUE(together.has_value());
    EXPECT_EQ(*alone, *together);
}

// A factor base of eight primes has too few for a single A: that attempt fails, and the next, with
// the parameters the sieve takes for the number's length, splits it.
TEST(QuadraticSieveAttemptsTest, AFailedAttemptIsFollowedByTheNext)
{
    const mpz_class n = SeededSemiprime(40, 3);
    SieveParameters tooSmall = ParametersFor(40);
    tooSmall.factorBaseSize = 8;
    const SearchControl control({}, {}, 2);
    EXPECT_EQ(QuadraticSieveDivisor(n, control, {tooSmall}), std::nullopt);
    const std::optional<mpz_class> divisor = QuadraticSieveDivisor(n, control, {tooSmall, ParametersFor(40)});
    ASSERT_TRUE(divisor.has_value());
    EXPECT_TRUE(IsProperDivisor(*divisor, n));
}

TEST(QuadraticSieveStopTest, EndsWithoutADivisorWhenStoppedWhileSieving)
{
    // A number of 75 digits takes the sieve a minute; the stop comes once it starts to sieve.
    const mpz_class n = SeededSemiprime(75, 7);
    std::stop_source stop;
    std::mutex mutex;
    std::vector<SearchProgress> reports;
    std::promise<void> sieving;
    const SearchControl control(
        stop.get_token(),
        [&](const SearchProgress& progress) {
            const std::scoped_lock lock(mutex);
            if (progress.step == SearchStep::Sieve && reports.empty()) {
                sieving.set_value();
            }
            reports.push_back(progress);
        },
        2);
    std::future<std::optional<mpz_class>> divisor
        = std::async(std::launch::async, [&] { return QuadraticSieveDivisor(n, control); });
    sieving.get_future().wait();
    stop.request_stop();
    EXPECT_FALSE(divisor.get().has_value());
    const std::scoped_lock lock(mutex);
    for (const SearchProgress& progress : reports) {
        EXPECT_EQ(progress.step, SearchStep::Sieve);
        EXPECT_EQ(progress.digits, static_cast<int>(n.get_str().size()));
        EXPECT_GE(progress.relationShare, 0.0);
        EXPECT_LT(progress.relationShare, 1.0);
    }
}

// Each cycle of the graph multiplies to a square in its large primes.
void ExpectEvenLargePrimes(
    const std::vector<std::uint32_t>& cycle, const std::vector<std::vector<std::uint64_t>>& edges)
{
    std::vector<std::uint64_t> primes;
    for (const std::uint32_t relation : cycle) {
        primes.insert(primes.end(), edges.at(relation).begin(), edges.at(relation).end());
    }
    std::erase(primes, 1u);
    std::sort(primes.begin(), primes.end());
    for (std::size_t i = 0; i < primes.size(); i += 2) {
        ASSERT_LT(i + 1, primes.size());
        EXPECT_EQ(primes[i], primes[i + 1]);
    }
}

// Another polynomial may meet a root again: its relation is known by the root's fingerprint among a
// hundred thousand others, whose fingerprints all differ, also as the index grows.
TEST(RelationFingerprintTest, ARelationFoundTwiceIsKnownByItsRoot)
{
    gmp_randclass random(gmp_randinit_default);
    random.seed(11);
    RelationStore store;
    for (int i = 0; i < 100000; ++i) {
        store.Add(Relation{random.get_z_bits(40 + i % 150), {1, 2, 3}, {}});
    }
    FlatIndex seen;
    for (std::size_t i = 0; i < store.Size(); ++i) {
        ASSERT_TRUE(seen.Insert(store.RootFingerprint(i), static_cast<std::uint32_t>(i)).second) << i;
    }
    RelationStore again;
    again.Add(store.Get(4321));
    again.Add(Relation{store.Get(98765).root, {5}, {1009}});
    for (std::size_t i = 0; i < again.Size(); ++i) {
        EXPECT_FALSE(seen.Insert(again.RootFingerprint(i), 0).second);
    }
    EXPECT_EQ(seen.Insert(again.RootFingerprint(0), 0).first, 4321u);
}

// The store packs each relation into bytes: every one comes back whole, with its factors and large
// primes in order, also the widest, and also copied into another store across its chunks.
TEST(RelationStoreTest, GivesBackEveryRelationItHolds)
{
    constexpr std::uint32_t WidestIndex = 0xffffffffu;
    constexpr std::uint64_t WidestPrime = 0xffffffffffffffc5u;
    std::vector<Relation> relations{
        {mpz_class(1), {}, {}},
        {mpz_class(0), {0}, {}},
        {mpz_class("123456789012345678901234567890123456789"), {7, 0, 7, 1, 1, WidestIndex, 2}, {101}},
        {mpz_class(1) << 1000, {WidestIndex, WidestIndex}, {WidestPrime, 1009}},
    };
    gmp_randclass random(gmp_randinit_default);
    random.seed(5);
    for (int i = 0; i < 50000; ++i) {
        Relation relation{random.get_z_bits(150), {}, {}};
        for (int k = 0; k < 30; ++k) {
            relation.factors.push_back(
                static_cast<std::uint32_t>(mpz_class(random.get_z_bits(1 + k % 20)).get_ui()));
        }
        for (int k = 0; k < i % 3; ++k) {
            relation.largePrimes.push_back(mpz_class(random.get_z_bits(40)).get_ui() | 1);
        }
        relations.push_back(relation);
    }
    RelationStore store;
    for (const Relation& relation : relations) {
        store.Add(relation);
    }
    RelationStore copy;
    for (std::size_t i = 0; i < store.Size(); ++i) {
        copy.Add(store, i);
    }
    ASSERT_EQ(copy.Size(), relations.size());
    for (std::size_t i = 0; i < relations.size(); ++i) {
        Relation expected = relations[i];
        std::sort(expected.factors.begin(), expected.factors.end());
        std::sort(expected.largePrimes.begin(), expected.largePrimes.end());
        const Relation got = copy.Get(i);
        ASSERT_EQ(got.root, expected.root) << i;
        ASSERT_EQ(got.factors, expected.factors) << i;
        ASSERT_EQ(got.largePrimes, expected.largePrimes) << i;
        ASSERT_EQ(copy.LargePrimeCount(i), expected.largePrimes.size()) << i;
        for (std::size_t which = 0; which < 2; ++which) {
            ASSERT_EQ(copy.LargePrime(i, which),
                which < expected.largePrimes.size() ? expected.largePrimes[which] : 1)
                << i;
        }
    }
}

TEST(LargePrimeGraphTest, FindsEveryIndependentCycleOfSingleAndDoubleLargePrimes)
{
    // Relation i has the large primes edges[i]; 1 stands for none.
    const std::vector<std::vector<std::uint64_t>> edges{
        {1, 101}, {1, 103}, {1, 101}, {101, 107}, {103, 107}, {109, 113}, {1, 127}, {109, 113}, {107, 131}};
    LargePrimeGraph graph;
    for (std::uint32_t relation = 0; relation < edges.size(); ++relation) {
        graph.Add(edges[relation][0], edges[relation][1], relation);
    }
    // Two relations with 101, the square 1-103-107-101, and two with 109 · 113.
    EXPECT_EQ(graph.CycleCount(), 3u);
    const std::vector<std::vector<std::uint32_t>> cycles = graph.Cycles({}).value();
    ASSERT_EQ(cycles.size(), 3u);
    for (const std::vector<std::uint32_t>& cycle : cycles) {
        ExpectEvenLargePrimes(cycle, edges);
    }
}

}  // namespace
}  // namespace teilerwerk
