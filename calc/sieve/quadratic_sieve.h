#pragma once

#include "calc/search_control.h"
#include "calc/sieve/sieve_parameters.h"

#include <gmpxx.h>

#include <optional>
#include <vector>

namespace teilerwerk {

// A divisor of n other than 1 and n by the self-initialising quadratic sieve, for an odd composite
// n that is not a perfect power, of about 30 to 100 digits; the same divisor for any number of
// threads. An attempt that fails, as where the dependencies of several rounds give only 1 and n,
// is followed by one with other parameters. None where the stop request came first, or where every
// attempt failed.
std::optional<mpz_class> QuadraticSieveDivisor(const mpz_class& n, const SearchControl& control);

// The same with the parameters of each attempt given.
std::optional<mpz_class> QuadraticSieveDivisor(
    const mpz_class& n, const SearchControl& control, const std::vector<SieveParameters>& attempts);

// The parameters of the attempts for a number of the given digits, the first as tuned, the others
// with larger factor bases.
std::vector<SieveParameters> SieveAttempts(int digits);

}  // namespace teilerwerk
