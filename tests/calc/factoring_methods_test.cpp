// Each method of the search on its own, where a fault would not change an answer, as the next
// method takes over, but would make it take seconds.
#include "calc/elliptic_curve_method.h"
#include "calc/integer_root.h"
#include "calc/pollard_rho.h"
#include "calc/primality.h"
#include "calc/prime_split.h"
#include "calc/trial_division.h"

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
    testing::Values(PrimalityCase{0, false}, PrimalityCase{1, false}, PrimalityCase{2, true}, PrimalityCase{3, true},
        PrimalityCase{4, false}, PrimalityCase{37, true}, PrimalityCase{1681, false}, PrimalityCase{1693, true}));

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

TEST(IntegerRootTest, RootsAtTheEndsOfTheRange)
{
    EXPECT_EQ(IntegerSquareRoot(18446744073709551615u), 4294967295u);
    EXPECT_EQ(IntegerSquareRoot(18446744065119617025u), 4294967295u);  // (2^32 - 1)^2
    EXPECT_EQ(IntegerSquareRoot(18446744065119617024u), 4294967294u);
    EXPECT_EQ(IntegerRoot(18446744073709551615u, 3), 2642245u);
    EXPECT_EQ(IntegerRoot(9223253290108583207u, 3), 2097143u);
    EXPECT_EQ(IntegerRoot(9223253290108583206u, 3), 2097142u);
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

using CurveCase = std::tuple<std::uint64_t, CurveLevel>;

class EllipticCurveTest : public testing::TestWithParam<CurveCase> { };

// Each curve of a level finds a factor of its size with a chance of one in a few: far fewer than
// forty fail in a row only where the arithmetic is wrong.
TEST_P(EllipticCurveTest, FindsAFactorWithinAFewCurves)
{
    const auto [n, level] = GetParam();
    int found = 0;
    for (std::uint64_t curve = 0; curve < 40; ++curve) {
        const std::optional<std::uint64_t> divisor = EllipticCurveDivisor(n, level, curve);
        ASSERT_TRUE(!divisor || IsProperDivisor(divisor, n)) << *divisor;
        found += divisor ? 1 : 0;
    }
    EXPECT_GE(found, 2);
}

INSTANTIATE_TEST_SUITE_P(Levels, EllipticCurveTest,
    testing::Values(CurveCase{Near2To64, CurveLevel::Factors32Bits}, CurveCase{Below2To60, CurveLevel::Factors28Bits},
        CurveCase{Below2To60, CurveLevel::Factors32Bits}, CurveCase{With20BitFactor, CurveLevel::Factors20Bits},
        CurveCase{With20BitFactor, CurveLevel::Factors24Bits}));

TEST(PollardBrentTest, FindsAFactorInAboutItsSquareRootOfSteps)
{
    EXPECT_EQ(PollardBrentDivisor(std::uint64_t{65521} * 4294967291, 1, 1 << 10), 65521u);
    EXPECT_TRUE(IsProperDivisor(PollardBrentDivisor(TwoPrimesOf20Bits, 1, 1 << 12), TwoPrimesOf20Bits));
    EXPECT_EQ(PollardBrentDivisor(With20BitFactor, 1, 1 << 12), 1048573u);
}

TEST(PollardBrentTest, GivesUpWithinItsBound)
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
        SplitCase{Below2To60, {1073741783, 1073741789}}, SplitCase{With20BitFactor, {1048573, 17592186044399}},
        SplitCase{9223371994482243049u, {3037000493, 3037000493}},
        SplitCase{9223253290108583207u, {2097143, 2097143, 2097143}},
        SplitCase{18446744073709551615u, {3, 5, 17, 257, 641, 65537, 6700417}},
        SplitCase{18446744073709551614u, {2, 7, 7, 73, 127, 337, 92737, 649657}},
        SplitCase{576460752303423487, {179951, 3203431780337}},
        SplitCase{1099511627776, Primes(40, 2)}));

}  // namespace
}  // namespace teilerwerk
