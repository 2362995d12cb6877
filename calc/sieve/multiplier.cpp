#include "calc/sieve/multiplier.h"

#include "calc/sieve/modular_root.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace teilerwerk {
namespace {

constexpr std::array<std::uint32_t, 41> Multipliers{1, 2, 3, 5, 6, 7, 10, 11, 13, 14, 15, 17, 19, 21, 22, 23,
    26, 29, 30, 31, 33, 34, 35, 37, 38, 39, 41, 42, 43, 46, 47, 51, 53, 55, 57, 58, 59, 61, 62, 65, 66};

// The odd primes whose residues the function weighs; beyond them the sum hardly changes the choice.
constexpr std::uint32_t LargestPrime = 2000;

// The expected contribution of 2 to the logarithm of a sieve value of k n, by k n's residue mod 8;
// where it is 1 the polynomials are doubled, with values half as large.
double TwoWeight(std::uint32_t knModEight)
{
    const double log2 = std::log(2.0);
    if (knModEight == 1) {
        return 3.0 * log2;
    }
    if (knModEight == 5) {
        return log2;
    }
    if (knModEight % 2 == 1) {
        return 0.5 * log2;
    }
    return 0.0;
}

}  // namespace

std::uint32_t KnuthSchroeppelMultiplier(const mpz_class& n, std::size_t rank)
{
    std::array<double, Multipliers.size()> weights{};
    for (std::size_t i = 0; i < Multipliers.size(); ++i) {
        const std::uint32_t k = Multipliers.at(i);
        const auto knModEight = static_cast<std::uint32_t>((mpz_fdiv_ui(n.get_mpz_t(), 8) * k) % 8);
        weights.at(i) = TwoWeight(knModEight) - 0.5 * std::log(static_cast<double>(k));
    }
    for (const std::uint32_t p : OddPrimesBelow(LargestPrime)) {
        const std::uint32_t nModP = mpz_fdiv_ui(n.get_mpz_t(), p);
        const double logP = std::log(static_cast<double>(p));
        for (std::size_t i = 0; i < Multipliers.size(); ++i) {
            const std::uint32_t k = Multipliers.at(i);
            const auto knModP = static_cast<std::uint32_t>(static_cast<std::uint64_t>(nModP) * (k % p) % p);
            if (knModP == 0) {
                weights.at(i) += k % p == 0 ? logP / p : 0.0;
            } else if (IsQuadraticResidue(knModP, p)) {
                weights.at(i) += 2.0 * logP / (p - 1);
            }
        }
    }
    std::array<std::size_t, Multipliers.size()> order{};
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
        [&weights](std::size_t a, std::size_t b) { return weights[a] > weights[b]; });
    return Multipliers.at(order.at(std::min(rank, order.size() - 1)));
}

}  // namespace teilerwerk
