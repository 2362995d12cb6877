#include "calc/sieve/square_root.h"

#include "calc/big/word_conversion.h"

#include <algorithm>
#include <cstddef>

namespace teilerwerk {
namespace {

// The stop request is looked at after this many relations or primes, a few milliseconds' work.
constexpr std::size_t StepsBetweenLooks = 4096;

bool StopDue(std::size_t step, const std::stop_token& stop)
{
    return step % StepsBetweenLooks == StepsBetweenLooks - 1 && stop.stop_requested();
}

// How often each factor-base entry appears in the relations; none where a relation names an entry
// the factor base does not have.
std::optional<std::vector<std::uint32_t>> FactorBaseExponents(
    std::size_t factorBaseSize, const std::vector<const Relation*>& relations)
{
    std::vector<std::uint32_t> exponents(factorBaseSize, 0);
    for (const Relation* relation : relations) {
        for (const std::uint32_t index : relation->factors) {
            if (index >= factorBaseSize) {
                return std::nullopt;
            }
            ++exponents[index];
        }
    }
    return exponents;
}

std::vector<std::uint64_t> SortedLargePrimes(const std::vector<const Relation*>& relations)
{
    std::vector<std::uint64_t> primes;
    for (const Relation* relation : relations) {
        primes.insert(primes.end(), relation->largePrimes.begin(), relation->largePrimes.end());
    }
    std::sort(primes.begin(), primes.end());
    return primes;
}

// product = product * base^exponent mod n.
void MultiplyByPower(mpz_class& product, const mpz_class& base, unsigned long exponent, const mpz_class& n)
{
    mpz_class power;
    mpz_powm_ui(power.get_mpz_t(), base.get_mpz_t(), exponent, n.get_mpz_t());
    product = product * power % n;
}

// The square root modulo n of the product of the factor base's entries with these exponents; none
// where an exponent is odd, or where the stop request comes first. The entry for -1 only needs an even
// exponent: the product is then positive.
std::optional<mpz_class> FactorBaseRoot(const mpz_class& n, const std::vector<std::uint32_t>& factorBase,
    const std::vector<std::uint32_t>& exponents, const std::stop_token& stop)
{
    mpz_class root = 1;
    for (std::size_t i = 0; i < exponents.size(); ++i) {
        if (exponents[i] % 2 != 0 || StopDue(i, stop)) {
            return std::nullopt;
        }
        if (i > 0 && exponents[i] > 0) {
            MultiplyByPower(root, mpz_class(static_cast<unsigned long>(factorBase[i])), exponents[i] / 2, n);
        }
    }
    return root;
}

// The square root modulo n of the product of these sorted primes; none where one appears an odd
// number of times.
std::optional<mpz_class> LargePrimeRoot(const mpz_class& n, const std::vector<std::uint64_t>& sortedPrimes)
{
    mpz_class root = 1;
    for (auto run = sortedPrimes.begin(); run != sortedPrimes.end();) {
        const auto runEnd = std::upper_bound(run, sortedPrimes.end(), *run);
        const auto count = static_cast<unsigned long>(runEnd - run);
        if (count % 2 != 0) {
            return std::nullopt;
        }
        MultiplyByPower(root, LargeFrom(*run), count / 2, n);
        run = runEnd;
    }
    return root;
}

std::optional<mpz_class> ProductOfRoots(
    const mpz_class& n, const std::vector<const Relation*>& relations, const std::stop_token& stop)
{
    mpz_class product = 1;
    for (std::size_t i = 0; i < relations.size(); ++i) {
        if (StopDue(i, stop)) {
            return std::nullopt;
        }
        product = product * relations[i]->root % n;
    }
    return product;
}

}  // namespace

std::optional<mpz_class> DivisorFromSquare(const mpz_class& n, const std::vector<std::uint32_t>& factorBase,
    const std::vector<const Relation*>& relations, const std::stop_token& stop)
{
    const std::optional<std::vector<std::uint32_t>> exponents
        = FactorBaseExponents(factorBase.size(), relations);
    if (!exponents) {
        return std::nullopt;
    }
    const std::optional<mpz_class> factorBaseRoot = FactorBaseRoot(n, factorBase, *exponents, stop);
    const std::optional<mpz_class> largePrimeRoot = LargePrimeRoot(n, SortedLargePrimes(relations));
    if (!factorBaseRoot || !largePrimeRoot) {
        return std::nullopt;
    }
    const std::optional<mpz_class> x = ProductOfRoots(n, relations, stop);
    if (!x) {
        return std::nullopt;
    }
    const mpz_class y = *factorBaseRoot * *largePrimeRoot % n;
    mpz_class divisor;
    const mpz_class difference = *x - y;
    mpz_gcd(divisor.get_mpz_t(), difference.get_mpz_t(), n.get_mpz_t());
    if (divisor == 1 || divisor == n) {
        return std::nullopt;
    }
    return divisor;
}

}  // namespace teilerwerk
