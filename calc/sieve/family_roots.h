#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace teilerwerk {

// The primes of a factor base stay below this, so that the product of two residues is exact in a
// double.
inline constexpr std::uint32_t FamilyRootsPrimeLimit = 1u << 26;

// What a family of polynomials shares, reduced to small numbers: A is the product of the primes
// aFactors, and its j-th term of B is A / aFactors[j] * gammas[j].
struct FamilyTerms {
    std::vector<std::uint32_t> aFactors;
    std::vector<std::uint32_t> gammas;
    std::uint32_t halfInterval = 0;
    // Whether the roots are those of (2A x + B)^2 - k n.
    bool doubled = false;
};

// For each i from first to end, with p = primes[i] below FamilyRootsPrimeLimit and r =
// squareRoots[i]: the sieve's two start positions of the family's first polynomial, whose B is the
// sum of all terms, (±r - B) / A + halfInterval modulo p, in roots1 and roots2; and for each term
// j, twice the term over A modulo p in deltas[j * deltaStride + i]. Where doubled, 2A takes A's
// place. Where p divides A, the values are in range but meaningless. Runs on the widest vector unit
// this CPU has.
void ComputeFamilyRoots(const std::uint32_t* primes, const std::uint32_t* squareRoots, std::uint32_t first,
    std::uint32_t end, const FamilyTerms& terms, std::uint32_t* roots1, std::uint32_t* roots2,
    std::uint32_t* deltas, std::size_t deltaStride);

}  // namespace teilerwerk
