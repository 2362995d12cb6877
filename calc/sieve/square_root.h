#pragma once

#include "calc/sieve/relation.h"

#include <gmpxx.h>

#include <cstdint>
#include <optional>
#include <stop_token>
#include <vector>

namespace teilerwerk {

// The divisor that a set of relations whose product is a square gives of n: with X the product of
// their roots and Y the square root of the product of their factor-base entries and large primes,
// both modulo n, gcd(X - Y, n) where it is neither 1 nor n; none where it is, or where some prime
// appears an odd number of times overall, or where the stop request comes first. factorBase[0] is
// unused and stands for -1.
std::optional<mpz_class> DivisorFromSquare(const mpz_class& n, const std::vector<std::uint32_t>& factorBase,
    const std::vector<const Relation*>& relations, const std::stop_token& stop = {});

}  // namespace teilerwerk
