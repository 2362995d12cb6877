#include "calc/sieve/polynomial_family.h"

#include "calc/sieve/modular_root.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>

namespace teilerwerk {
namespace {

// The factors of A are about this large where the factor base allows: large enough not to miss
// much in the sieve, small enough for many polynomials per A, over which the roots of each new A are
// shared. Against 2,000, run side by side with it on the other core: 3.7 per cent faster at 65 digits
// and 2.5 at 55 on AVX2, 1 per cent at 65 on AVX-512; 700 is the same as 1,000.
constexpr double PreferredFactor = 1000.0;

// Below this index the primes are too small to be factors of A.
constexpr std::uint32_t FirstFactorIndex = 3;

// Draws a new set of factors at most this often before the range widens.
constexpr int DrawsPerRange = 64;

// Draws at most this often for a set not used before.
constexpr int MaxDraws = 1 << 16;

double Log(const mpz_class& x)
{
    long exponent = 0;
    const double mantissa = mpz_get_d_2exp(&exponent, x.get_mpz_t());
    return std::log(mantissa) + static_cast<double>(exponent) * std::log(2.0);
}

}  // namespace

bool DoubledPolynomials(const mpz_class& kn) { return mpz_fdiv_ui(kn.get_mpz_t(), 8) == 1; }

FamilyChooser::FamilyChooser(const FactorBase& factorBase, std::uint32_t halfInterval)
    : factorBase_(factorBase)
    , doubled_(DoubledPolynomials(factorBase.kn))
    , targetLog_(0.5 * (Log(factorBase.kn) + std::log(2.0)) - std::log(static_cast<double>(halfInterval))
          - (doubled_ ? std::log(2.0) : 0.0))
    , random_(0x5eed5eedULL)
{
    const double largest = static_cast<double>(factorBase.primes.at(factorBase.Size() * 3 / 4));
    const double preferred = std::min(PreferredFactor, largest);
    factorCount_ = std::max<std::uint32_t>(
        2, static_cast<std::uint32_t>(std::lround(targetLog_ / std::log(preferred))));
    const double factorSize = std::exp(targetLog_ / factorCount_);
    const auto indexOf = [&](double size) {
        const auto position = std::lower_bound(factorBase.primes.begin(), factorBase.primes.end(),
            static_cast<std::uint32_t>(std::min(size, 4e9)));
        return static_cast<std::uint32_t>(position - factorBase.primes.begin());
    };
    // Room for many sets of factors, also where the factor base is small.
    const std::uint32_t room = 2 * factorCount_ + 8;
    last_
        = std::min(factorBase.Size() - 1, std::max(indexOf(factorSize * 2), indexOf(factorSize / 2) + room));
    first_ = std::max(FirstFactorIndex, std::min(indexOf(factorSize / 2), last_ - std::min(last_, room)));
}

std::optional<PolynomialFamily> FamilyChooser::Next()
{
    std::optional<std::vector<std::uint32_t>> factors = ChooseFactors();
    if (!factors) {
        return std::nullopt;
    }
    return FamilyOf(std::move(*factors));
}

std::optional<std::vector<std::uint32_t>> FamilyChooser::ChooseFactors()
{
    if (!EnoughFactors()) {
        return std::nullopt;
    }
    for (int draw = 0; draw < MaxDraws; ++draw) {
        if (draw % DrawsPerRange == DrawsPerRange - 1) {
            first_ = std::max(FirstFactorIndex, first_ - std::min(first_, 1u));
            last_ = std::min(factorBase_.Size() - 1, last_ + 1);
        }
        std::uniform_int_distribution<std::uint32_t> index(first_, last_);
        std::vector<std::uint32_t> factors;
        double logSoFar = 0.0;
        // A range too narrow for the factors, which only a tiny factor base has, ends the draw.
        for (std::uint32_t tries = 0;
             factors.size() + 1 < factorCount_ && tries < DrawsPerRange * factorCount_; ++tries) {
            const std::uint32_t candidate = index(random_);
            if (std::find(factors.begin(), factors.end(), candidate) == factors.end()
                && factorBase_.roots.at(candidate) != 0) {
                factors.push_back(candidate);
                logSoFar += std::log(static_cast<double>(factorBase_.primes.at(candidate)));
            }
        }
        if (factors.size() + 1 < factorCount_) {
            continue;
        }
        // The last factor brings A closest to its target.
        const double wanted = std::exp(targetLog_ - logSoFar);
        const auto position = std::lower_bound(factorBase_.primes.begin() + FirstFactorIndex,
            factorBase_.primes.end(), static_cast<std::uint32_t>(std::clamp(wanted, 3.0, 4e9)));
        auto last = static_cast<std::uint32_t>(position - factorBase_.primes.begin());
        last = std::min(last, factorBase_.Size() - 1);
        while (last > FirstFactorIndex
            && (std::find(factors.begin(), factors.end(), last) != factors.end()
                || factorBase_.roots.at(last) == 0)) {
            --last;
        }
        if (std::find(factors.begin(), factors.end(), last) != factors.end()
            || factorBase_.roots.at(last) == 0) {
            continue;
        }
        factors.push_back(last);
        std::sort(factors.begin(), factors.end());
        if (used_.insert(factors).second) {
            return factors;
        }
    }
    return std::nullopt;
}

// Whether the factor base has primes enough for one A at all.
bool FamilyChooser::EnoughFactors() const
{
    std::uint32_t usable = 0;
    for (std::uint32_t index = FirstFactorIndex; index < factorBase_.Size() && usable < factorCount_;
         ++index) {
        usable += factorBase_.roots.at(index) != 0 ? 1 : 0;
    }
    return usable >= factorCount_;
}

PolynomialFamily FamilyChooser::FamilyOf(std::vector<std::uint32_t> factors) const
{
    PolynomialFamily family;
    family.a = 1;
    for (const std::uint32_t index : factors) {
        family.a *= factorBase_.primes.at(index);
    }
    for (const std::uint32_t index : factors) {
        const std::uint32_t q = factorBase_.primes.at(index);
        const mpz_class others = family.a / q;
        const auto othersModQ = static_cast<std::uint32_t>(mpz_fdiv_ui(others.get_mpz_t(), q));
        auto gamma = static_cast<std::uint32_t>(
            static_cast<std::uint64_t>(factorBase_.roots.at(index)) * InverseModulo32(othersModQ, q) % q);
        gamma = std::min(gamma, q - gamma);
        family.bTerms.push_back(others * gamma);
        family.gammas.push_back(gamma);
    }
    // Every B of the family is odd or none is, as the terms' signs leave the sum's parity; adding A
    // to the last term makes them odd.
    family.doubled = doubled_;
    const std::uint32_t gammaSum = std::accumulate(family.gammas.begin(), family.gammas.end(), 0u);
    if (doubled_ && gammaSum % 2 == 0) {
        family.bTerms.back() += family.a;
        family.gammas.back() += factorBase_.primes.at(factors.back());
    }
    family.aFactors = std::move(factors);
    return family;
}

}  // namespace teilerwerk
