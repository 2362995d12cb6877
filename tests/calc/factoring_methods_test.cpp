// Each method of the search on its own, where a fault would not change an answer, as the next
// method takes over, but would make it take seconds.
#include "calc/word/elliptic_curve_method.h"
#include "calc/word/integer_root.h"
#include "calc/word/pollard_rho.h"
#include "calc/word/primality.h"
#include "calc/word/prime_split.h"
#include "calc/word/trial_division.h"
#include "tests/calc/number_classes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

namespace teilerwerk {
namespace {

using Primes = std::vector<std::uint64_t>;

struct PrimalityCase {
    std::uint64_t n;
    bool prime;
};

void PrintTo(const PrimalityCase& c, std::ostream* out) { *out << c.n; }

class IsPrimeTest : public testing::TestWithParam<PrimalityCase> { };

TEST_P(IsPrimeTest, TellsPrimesFromComposites) { EXPECT_EQ(IsPrime(GetParam().n), GetParam().prime); }

INSTANTIATE_TEST_SUITE_P(Small, IsPrimeTest,
    testing::Values(PrimalityCase{0, false}, PrimalityCase{1, false}, PrimalityCase{2, true},
        PrimalityCase{3, true}, PrimalityCase{4, false}, PrimalityCase{37, true}, PrimalityCase{1681, false},
        PrimalityCase{1693, true}));

// Strong pseudoprimes to base 2 and to many bases, Carmichael numbers, strong Lucas pseudoprimes
// and squares: each passes one half of the test or a weaker test.
INSTANTIATE_TEST_SUITE_P(Traps, IsPrimeTest,
    testing::Values(PrimalityCase{2047, false}, PrimalityCase{3215031751, false},
        PrimalityCase{2152302898747, false}, PrimalityCase{3474749660383, false},
        PrimalityCase{341550071728321, false}, PrimalityCase{3825123056546413051, false},
        PrimalityCase{561, false}, PrimalityCase{41041, false}, PrimalityCase{9746347772161, false},
        PrimalityCase{5459, false}, PrimalityCase{5777, false}, PrimalityCase{10877, false},
        PrimalityCase{4611686014132420609, false}, PrimalityCase{18446744073709551615u, false}));

INSTANTIATE_TEST_SUITE_P(LargePrimes, IsPrimeTest,
    testing::Values(PrimalityCase{2147483647, true}, PrimalityCase{576460752303423487, false},
        PrimalityCase{2305843009213693951, true}, PrimalityCase{18446744073709551557u, true},
        PrimalityCase{9007199254740881, true}));

// The test alone takes every prime, turns away composites, the Carmichael numbers among them, and
// takes the strong pseudoprimes to base 2, which only the whole test tells.
TEST(StrongProbablePrimeTest, TakesPrimesAndBaseTwoPseudoprimesOnly)
{
    for (const std::uint64_t prime : {3u, 5u, 1693u, 2147483647u}) {
        EXPECT_TRUE(IsStrongProbablePrimeToBase2(prime)) << prime;
    }
    EXPECT_TRUE(IsStrongProbablePrimeToBase2(18446744073709551557u));
    for (const std::uint64_t composite : {9u, 15u, 561u, 41041u, 1681u, 5459u}) {
        EXPECT_FALSE(IsStrongProbablePrimeToBase2(composite)) << composite;
    }
    EXPECT_TRUE(IsStrongProbablePrimeToBase2(2047));
    EXPECT_TRUE(IsStrongProbablePrimeToBase2(3825123056546413051u));
}

TEST(IntegerRootTest, RootsAtTheEndsOfTheRange)
{
    EXPECT_EQ(IntegerSquareRoot(18446744073709551615u), 4294967295u);
    EXPECT_EQ(IntegerSquareRoot(18446744065119617025u), 4294967295u);  // (2^32 - 1)^2
    EXPECT_EQ(IntegerSquareRoot(18446744065119617024u), 4294967294u);
    EXPECT_EQ(IntegerRoot(18446744073709551615u, 3), 2642245u);
    EXPECT_EQ(IntegerRoot(9223253290108583207u, 3), 2097143u);
    EXPECT_EQ(IntegerRoot(9223253290108583206u, 3), 2097142u);
    EXPECT_EQ(IntegerRoot(9221393057479164008u, 3), 2097002u);  // where the cube root in doubles is below
    EXPECT_TRUE(IsSquare(4611686014132420609));
    EXPECT_FALSE(IsSquare(4611686014132420610));
}

// Products of two primes of 32, 30 and 20 bits, on both sides of 2^60, where the arithmetic
// changes form.
constexpr std::uint64_t Near2To64 = 18446743979220271189u;  // 4294967291 * 4294967279
constexpr std::uint64_t Below2To60 = 1152921423002469787;  // 1073741789 * 1073741783
constexpr std::uint64_t With20BitFactor = 18446691297133592627u;  // 1048573 * 17592186044399
constexpr std::uint64_t TwoPrimesOf20Bits = std::uint64_t{1048573} * 1048571;

bool IsProperDivisor(std::optional<std::uint64_t> divisor, std::uint64_t n)
{
    return divisor && *divisor > 1 && *divisor < n && n % *divisor == 0;
}

struct CurveCase {
    CurveLevel level;
    int factorBits;
    // A fifth above the curves the method takes today: a curve that is not the one meant, or
    // arithmetic that is off, still finds factors, but needs far more curves for them.
    int mostCurves;
};

void PrintTo(const CurveCase& c, std::ostream* out) { *out << c.factorBits << "-bit factors"; }

class EllipticCurveTest : public testing::TestWithParam<CurveCase> { };

// Forty numbers with a prime factor of the level's size, half of them near 2^64 and half below 2^60,
// where the arithmetic takes its other form.
TEST_P(EllipticCurveTest, FindsFactorsOfItsSizeWithFewCurves)
{
    const CurveCase& c = GetParam();
    Random random(static_cast<Random::result_type>(c.factorBits));
    int curves = 0;
    for (int i = 0; i < 40; ++i) {
        const int cofactorBits = (i % 2 == 0 ? 64 : 60) - c.factorBits;
        const std::uint64_t n = RandomProduct(c.factorBits, cofactorBits, random);
        std::optional<std::uint64_t> divisor;
        for (std::uint64_t curve = 0; !divisor && curve < 1000; ++curve, ++curves) {
            divisor = EllipticCurveDivisor(n, c.level, curve);
        }
        ASSERT_TRUE(IsProperDivisor(divisor, n)) << n;
    }
    EXPECT_LE(curves, c.mostCurves);
}

INSTANTIATE_TEST_SUITE_P(Levels, EllipticCurveTest,
    testing::Values(CurveCase{CurveLevel::Factors20Bits, 20, 103},
        CurveCase{CurveLevel::Factors24Bits, 24, 144}, CurveCase{CurveLevel::Factors28Bits, 28, 163},
        CurveCase{CurveLevel::Factors32Bits, 32, 230}));

class PollardBrentTest : public testing::TestWithParam<int> { };

// A factor p takes about sqrt(p) steps: forty numbers with a factor of the given size, half of them
// near 2^64 and half below 2^60, nearly all split within eight times that. A map that is not
// random enough, like x -> x^2, leaves most of them whole.
TEST_P(PollardBrentTest, FindsAFactorInAboutItsSquareRootOfSteps)
{
    const int factorBits = GetParam();
    Random random(static_cast<Random::result_type>(factorBits));
    int found = 0;
    for (int i = 0; i < 40; ++i) {
        const int cofactorBits = (i % 2 == 0 ? 64 : 60) - factorBits;
        const std::uint64_t n = RandomProduct(factorBits, cofactorBits, random);
        const std::optional<std::uint64_t> divisor
            = PollardBrentDivisor(n, 1, std::uint64_t{1} << (factorBits / 2 + 1));
        ASSERT_TRUE(!divisor || IsProperDivisor(divisor, n)) << n;
        found += divisor ? 1 : 0;
    }
    EXPECT_GE(found, 36);
}

INSTANTIATE_TEST_SUITE_P(FactorBits, PollardBrentTest, testing::Values(16, 20, 24));

TEST(PollardBrentBoundTest, GivesUpWithinItsBound)
{
    EXPECT_EQ(PollardBrentDivisor(Near2To64, 1, 64), std::nullopt);
}

TEST(LeastPrimeFactorTest, EndsWithTheLeastPrimeFactor)
{
    EXPECT_EQ(LeastPrimeFactor(TwoPrimesOf20Bits), 1048571u);
    EXPECT_EQ(LeastPrimeFactor(1048573), 1048573u);
    EXPECT_EQ(LeastPrimeFactor(4294967296), 2u);
}

using SplitCase = std::tuple<std::uint64_t, Primes>;

class SplitIntoPrimesTest : public testing::TestWithParam<SplitCase> { };

TEST_P(SplitIntoPrimesTest, GivesEveryPrimeFactorInIncreasingOrder)
{
    EXPECT_EQ(SplitIntoPrimes(std::get<0>(GetParam()), 2), std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(HardCases, SplitIntoPrimesTest,
    testing::Values(SplitCase{1, {}}, SplitCase{2, {2}}, SplitCase{Near2To64, {4294967279, 4294967291}},
        SplitCase{Below2To60, {1073741783, 1073741789}},
        SplitCase{With20BitFactor, {1048573, 17592186044399}},
        SplitCase{9223371994482243049u, {3037000493, 3037000493}},
        SplitCase{9223253290108583207u, {2097143, 2097143, 2097143}},
        SplitCase{18446744073709551615u, {3, 5, 17, 257, 641, 65537, 6700417}},
        SplitCase{18446744073709551614u, {2, 7, 7, 73, 127, 337, 92737, 649657}},
        SplitCase{576460752303423487, {179951, 3203431780337}}, SplitCase{1099511627776, Primes(40, 2)}));

}  // namespace
}  // namespace teilerwerk
