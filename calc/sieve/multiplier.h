#pragma once

#include <gmpxx.h>

#include <cstddef>
#include <cstdint>

namespace teilerwerk {

// The small square-free k for which k n has the most small primes among its quadratic residues, by
// the Knuth-Schroeppel function: the sieve then finds smooth values of the polynomials of k n sooner.
// The best where rank is 0, the second best where it is 1, and so on.
std::uint32_t KnuthSchroeppelMultiplier(const mpz_class& n, std::size_t rank = 0);

}  // namespace teilerwerk
