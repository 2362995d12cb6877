#include "calc/sieve/family_roots.h"

#include "calc/sieve/factor_base.h"
#include "calc/sieve/polynomial_family.h"

#include <gtest/gtest.h>

#include <gmpxx.h>

#include <cstdint>
#include <tuple>
#include <vector>

namespace teilerwerk {
namespace {

// RSA-100, whose factor bases reach from a few thousand to over a million.
const mpz_class Number(
    "1522605027922533360535618378132637429718068114961380688657908494580122963258952897654000350692006139");

std::uint32_t Modulo(const mpz_class& x, std::uint32_t p)
{
    return static_cast<std::uint32_t>(mpz_fdiv_ui(x.get_mpz_t(), p));
}

// A factor base size and a multiplier: RSA-100 is 3 modulo 8, and 3 times it 1, whose polynomials
// are doubled.
class FamilyRootsTest : public testing::TestWithParam<std::tuple<std::uint32_t, std::uint32_t>> { };

// Against GMP's arithmetic, for every prime of the factor base but those that divide A; from an
// index that no vector length divides, so that both the vectors and the last primes are met.
TEST_P(FamilyRootsTest, MatchesTheRootsAndDeltasComputedOnWholeNumbers)
{
    const auto [factorBaseSize, multiplier] = GetParam();
    const FactorBase factorBase = BuildFactorBase(Number, multiplier, factorBaseSize).factorBase;
    const std::uint32_t size = factorBase.Size();
    ASSERT_LT(factorBase.LargestPrime(), FamilyRootsPrimeLimit);
    const std::uint32_t halfInterval = 6 * 32768 / 2;
    const PolynomialFamily family = FamilyChooser(factorBase, halfInterval).Next().value();
    ASSERT_EQ(family.doubled, multiplier == 3);
    FamilyTerms terms{
        .aFactors = {}, .gammas = family.gammas, .halfInterval = halfInterval, .doubled = family.doubled};
    for (const std::uint32_t index : family.aFactors) {
        terms.aFactors.push_back(factorBase.primes[index]);
    }
    const std::size_t count = family.bTerms.size();
    std::vector<std::uint32_t> roots1(size);
    std::vector<std::uint32_t> roots2(size);
    std::vector<std::uint32_t> deltas(count * size);
    const std::uint32_t first = 13;
    ComputeFamilyRoots(factorBase.primes.data(), factorBase.roots.data(), first, size, terms, roots1.data(),
        roots2.data(), deltas.data(), size);

    mpz_class b = 0;
    for (const mpz_class& term : family.bTerms) {
        b += term;
    }
    if (family.doubled) {
        ASSERT_TRUE(mpz_odd_p(b.get_mpz_t()));
    }
    const mpz_class scaledA = family.doubled ? 2 * family.a : family.a;
    for (std::uint32_t i = first; i < size; ++i) {
        const std::uint32_t p = factorBase.primes[i];
        if (Modulo(family.a, p) == 0) {
            continue;
        }
        mpz_class inverse;
        mpz_invert(inverse.get_mpz_t(), mpz_class(scaledA % p).get_mpz_t(), mpz_class(p).get_mpz_t());
        const mpz_class root = factorBase.roots[i];
        ASSERT_EQ(roots1[i], Modulo(inverse * (root - b) + halfInterval, p)) << "p = " << p;
        ASSERT_EQ(roots2[i], Modulo(inverse * (-root - b) + halfInterval, p)) << "p = " << p;
        for (std::size_t j = 0; j < count; ++j) {
            ASSERT_EQ(deltas[j * size + i], Modulo(2 * family.bTerms[j] * inverse, p))
                << "p = " << p << ", term " << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FactorBaseSizesAndMultipliers, FamilyRootsTest,
    testing::Combine(testing::Values(601u, 90000u), testing::Values(1u, 3u)));

}  // namespace
}  // namespace teilerwerk
