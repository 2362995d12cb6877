// Each method on GMP's numbers on its own, where a fault would not change an answer as the next
// method takes over, or would show only on numbers too long to factorise in a test.
#include "calc/big/decimal_digits.h"
#include "calc/big/elliptic_curves.h"
#include "calc/big/perfect_power.h"
#include "calc/big/probable_prime.h"
#include "calc/big/trial_division.h"
#include "tests/calc/large_number_classes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stop_token>
#include <vector>

namespace teilerwerk {
namespace {

// Numbers that pass half of the test or a weaker one: strong pseudoprimes to base 2 and to the
// first primes as bases, a Carmichael number, a product p (2p - 1) of the kind that passes the test
// to base 2 often, and squares of primes.
TEST(ProbablePrimeTest, TheTestStepByStepAgreesWithGmpsOnTraps)
{
    Random random(20261217);
    const mpz_class p = RandomPrimeOfDigits(25, random);
    const std::vector<mpz_class> traps{mpz_class("318665857834031151167461"),
        mpz_class("3317044064679887385961981"),
        mpz_class("3825123056546413051") * mpz_class("3825123056546413051"),
        mpz_class("2887148238050771212671429597130393991977609459279722700926516024197432303799152733116328"
                  "983144639225941977803110929349655578418949441740933805615113979999421542416933972905423"
                  "711002751042080134966731755152859226962916775325475044445856101949404200039904432116776"
                  "619949629539250452698719329070373564032273701278453899126120309244841494728976885406024"
                  "976768122077071687938121709811322297802059565867"),
        p * p, p * (2 * p - 1)};
    for (const mpz_class& n : traps) {
        EXPECT_EQ(IsProbablePrimeStepwise(n, {}), mpz_probab_prime_p(n.get_mpz_t(), 24) != 0) << n.get_str();
    }
}

TEST(ProbablePrimeTest, TheTestStepByStepAgreesWithGmpsOnPrimesAndComposites)
{
    Random random(20261218);
    for (int i = 0; i < 200; ++i) {
        const int digits = 20 + i % 200;
        const mpz_class n
            = i % 2 == 0 ? RandomPrimeOfDigits(digits, random) : RandomOfDigits(digits, random) | 1;
        EXPECT_EQ(IsProbablePrimeStepwise(n, {}), mpz_probab_prime_p(n.get_mpz_t(), 24) != 0) << n.get_str();
    }
}

TEST(ProbablePrimeTest, AStopRequestEndsTheTest)
{
    std::stop_source stop;
    stop.request_stop();
    const SearchControl control(stop.get_token(), nullptr, 1);
    mpz_class mersenne;
    mpz_ui_pow_ui(mersenne.get_mpz_t(), 2, 11213);
    mersenne -= 1;
    EXPECT_EQ(IsProbablePrime(mersenne, control), std::nullopt);
    EXPECT_EQ(IsProbablePrimeStepwise(mersenne, control), std::nullopt);
}

struct PowerCase {
    const char* root;
    unsigned long exponent;
};

void PrintTo(const PowerCase& c, std::ostream* out) { *out << c.root << '^' << c.exponent; }

class PerfectPowerTest : public testing::TestWithParam<PowerCase> { };

TEST_P(PerfectPowerTest, FindsTheLargestExponent)
{
    const mpz_class root(GetParam().root);
    mpz_class n;
    mpz_pow_ui(n.get_mpz_t(), root.get_mpz_t(), GetParam().exponent);
    const std::optional<Power> power = PerfectPower(n, 41);
    ASSERT_TRUE(power.has_value());
    EXPECT_EQ(power->root, root);
    EXPECT_EQ(power->exponent, GetParam().exponent);
}

// Powers of primes and of products, with prime and composite exponents, up to the exponent that
// the least prime factor allows.
INSTANTIATE_TEST_SUITE_P(Powers, PerfectPowerTest,
    testing::Values(PowerCase{"18446744073709551629", 2}, PowerCase{"18446744073709551629", 3},
        PowerCase{"4294967311", 6}, PowerCase{"43", 12}, PowerCase{"1763", 5}, PowerCase{"43", 191},
        PowerCase{"100000000000000000039", 7}));

TEST(PerfectPowerTest, NoPowerIsNone)
{
    EXPECT_EQ(PerfectPower(mpz_class("340282366920938463463374607431768211457"), 41), std::nullopt);
    // 43^2 times 47^3 holds no root as a whole.
    EXPECT_EQ(PerfectPower(mpz_class(43 * 43) * 47 * 47 * 47 * mpz_class("18446744073709551629"), 41),
        std::nullopt);
}

TEST(TrialDivisionTest, FindsEveryPrimeFrom41BelowTheBound)
{
    // 41, the last prime below 2^16 and one prime after it, beside primes that are not to be found.
    const mpz_class n = mpz_class(2 * 3 * 37 * 41) * 41 * 65521 * 65537 * mpz_class("18446744073709551629");
    EXPECT_EQ(DividingPrimesBelow(n, TrialDivisionLimit), (std::vector<std::uint32_t>{41, 65521}));
    EXPECT_EQ(DividingPrimesBelow(n, 65521), (std::vector<std::uint32_t>{41}));
}

// Around powers of ten, where GMP's count of the digits may be one too many, and from 1 digit to
// 10,000.
TEST(DecimalDigitsTest, CountsEveryDigitAndNoMore)
{
    for (const unsigned long exponent : {1ul, 2ul, 19ul, 20ul, 99ul, 100ul, 9999ul}) {
        mpz_class power;
        mpz_ui_pow_ui(power.get_mpz_t(), 10, exponent);
        const auto digits = static_cast<int>(exponent);
        EXPECT_EQ(DecimalDigits(power - 1), digits) << "10^" << exponent << " - 1";
        EXPECT_EQ(DecimalDigits(power), digits + 1) << "10^" << exponent;
    }
    mpz_class above;
    mpz_ui_pow_ui(above.get_mpz_t(), 2, 332);
    EXPECT_EQ(DecimalDigits(above), 100);
    EXPECT_EQ(DecimalDigits(mpz_class(1)), 1);
}

TEST(EllipticCurvesTest, TheFirstLevelFindsA15DigitFactor)
{
    Random random(20261219);
    const mpz_class p = RandomPrimeOfDigits(15, random);
    const mpz_class n = p * RandomPrimeOfDigits(40, random);
    const CurveLevel& level = CurveLevels.front();
    const std::optional<mpz_class> divisor = CurvesDivisor(n, level, 0, 4 * level.curves, {});
    ASSERT_TRUE(divisor.has_value());
    EXPECT_TRUE(*divisor == p || *divisor == n / p);
}

}  // namespace
}  // namespace teilerwerk
