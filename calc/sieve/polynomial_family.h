#pragma once

#include "calc/sieve/factor_base.h"

#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <vector>

namespace teilerwerk {

// One A of the self-initialising sieve and what its polynomials share: A is the product of the
// factor base's primes at aFactors, and the 2^(s-1) polynomials (A x + B)^2 - k n, with B the sums
// of ±bTerms (the last always added), all divisible by A. Each term is A / q * gamma for its factor
// q of A, with gamma below 2q. Where doubled, the polynomials are (2A x + B)^2 - k n with B odd,
// all divisible by 4A: where k n = 1 (mod 8), their values over 4A are half as large and always even.
struct PolynomialFamily {
    mpz_class a;
    bool doubled = false;
    std::vector<std::uint32_t> aFactors;
    std::vector<mpz_class> bTerms;
    std::vector<std::uint32_t> gammas;

    std::uint32_t PolynomialCount() const { return 1u << (bTerms.size() - 1); }
};

// Whether the polynomials of k n are doubled ones.
bool DoubledPolynomials(const mpz_class& kn);

// Chooses the families one after another, each A near sqrt(2 k n) / M (half that where doubled) and
// never the same twice, in the same order on every run.
class FamilyChooser {
public:
    FamilyChooser(const FactorBase& factorBase, std::uint32_t halfInterval);

    // The next family; none once the factor base, far too small for its number, has no new one.
    std::optional<PolynomialFamily> Next();

private:
    std::optional<std::vector<std::uint32_t>> ChooseFactors();
    bool EnoughFactors() const;
    PolynomialFamily FamilyOf(std::vector<std::uint32_t> factors) const;

    const FactorBase& factorBase_;
    const bool doubled_;
    // The logarithm of the A sought.
    double targetLog_;
    std::uint32_t factorCount_;
    // The factors are drawn from the factor base's indices from first to last.
    std::uint32_t first_;
    std::uint32_t last_;
    std::mt19937_64 random_;
    std::set<std::vector<std::uint32_t>> used_;
};

}  // namespace teilerwerk
