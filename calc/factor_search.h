#pragma once

#include "calc/factor_store.h"

#include <cstdint>

namespace teilerwerk {

// Divides divisor out of what is left of the number as often as it goes, counting the exponent in
// the next free slot and recording the divisor there if it went at least once.
void DivideOut(FactorStore& store, std::uint64_t divisor);

// First pass: the twelve small primes from 2 to 37.
void SearchSmallPrimes(FactorStore& store);

// Second pass: the numbers from 41 up that are prime to 2, 3, 5 and 7, up to a small bound, the
// trial limit and the square root of what is left, and then what is left: a prime, or split into
// its prime factors. A prime left over joins the factors when some were found; otherwise the number
// itself is prime and the slots stay empty.
void SearchOddDivisors(FactorStore& store);

}  // namespace teilerwerk
