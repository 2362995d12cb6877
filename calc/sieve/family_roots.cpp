// Compiled once for each vector unit that Highway supports; the CPU picks one at run time.
#include "calc/sieve/family_roots.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

// Highway's vector units on 32-bit Arm, the NEON ones, have no vectors of doubles: there the roots
// are computed by the portable fallback alone.
#include <hwy/detect_compiler_arch.h>
#if HWY_ARCH_ARM_V7
#define HWY_DISABLED_TARGETS (~(HWY_EMU128 | HWY_SCALAR))
#endif

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "calc/sieve/family_roots.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace teilerwerk {
namespace HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

using Tag = hn::ScalableTag<double>;
using Vector = hn::Vec<Tag>;
using WordTag = hn::Rebind<std::int32_t, Tag>;

// Residues modulo a vector of primes p below 2^26, as doubles: every product of two is exact. Each
// function takes the primes and their inverses 1 / p as arguments, as SVE's vectors cannot be
// members of a struct.

// a modulo p for a from -p to p.
Vector AtLeastZero(Tag d, Vector a, Vector p)
{
    return hn::IfThenElse(hn::Lt(a, hn::Zero(d)), hn::Add(a, p), a);
}

// x modulo p for x from 0 to 2^52. The quotient is rounded to the nearest whole number, so the
// remainder lies between -p and p, and one correction brings it up.
Vector Reduce(Tag d, Vector x, Vector p, Vector inverses)
{
    const Vector wholeShift = hn::Set(d, 4503599627370496.0);  // 2^52
    const Vector quotient = hn::Sub(hn::MulAdd(x, inverses, wholeShift), wholeShift);
    return AtLeastZero(d, hn::NegMulAdd(quotient, p, x), p);
}

// A 32-bit whole number modulo p, in every lane.
Vector ResidueOf(Tag d, std::uint32_t value, Vector p, Vector inverses)
{
    return Reduce(d, hn::Set(d, static_cast<double>(value)), p, inverses);
}

Vector MultiplyModulo(Tag d, Vector a, Vector b, Vector p, Vector inverses)
{
    return Reduce(d, hn::Mul(a, b), p, inverses);
}

// a modulo p for a from 0 to 2p.
Vector BelowPrime(Vector a, Vector p) { return hn::IfThenElse(hn::Ge(a, p), hn::Sub(a, p), a); }

// The inverse of a modulo p as a^(p - 2); 0 for a = 0. Each lane has its own exponent, so its bits
// are taken from the top by comparison, from the highest bit of the largest prime's.
Vector InverseModulo(Tag d, Vector a, Vector p, Vector inverses, std::uint32_t largestPrime)
{
    Vector exponent = hn::Sub(p, hn::Set(d, 2.0));
    Vector power = hn::Set(d, 1.0);
    for (int bit = static_cast<int>(std::bit_width(largestPrime)) - 1; bit >= 0; --bit) {
        power = MultiplyModulo(d, power, power, p, inverses);
        const Vector place = hn::Set(d, static_cast<double>(1u << bit));
        const auto set = hn::Ge(exponent, place);
        exponent = hn::IfThenElse(set, hn::Sub(exponent, place), exponent);
        power = hn::IfThenElse(set, MultiplyModulo(d, power, a, p, inverses), power);
    }
    return power;
}

Vector LoadWords(Tag d, const std::uint32_t* words)
{
    const WordTag d32;
    return hn::PromoteTo(d, hn::LoadU(d32, reinterpret_cast<const std::int32_t*>(words)));
}

void StoreWords(Vector values, std::uint32_t* words)
{
    const WordTag d32;
    hn::StoreU(hn::DemoteTo(d32, values), d32, reinterpret_cast<std::int32_t*>(words));
}

// One vector of primes from offset; the outputs' offset is the same, the deltas' stride given.
void RootsOfVector(Tag d, const std::uint32_t* primes, const std::uint32_t* squareRoots,
    const FamilyTerms& terms, std::vector<double>& othersAfter, std::uint32_t* roots1, std::uint32_t* roots2,
    std::uint32_t* deltas, std::size_t deltaStride)
{
    const std::size_t lanes = hn::Lanes(d);
    const std::size_t count = terms.aFactors.size();
    const Vector p = LoadWords(d, primes);
    const Vector inverses = hn::Div(hn::Set(d, 1.0), p);
    // The product of the factors after each one, then A / q_j as the products before and after.
    Vector after = hn::Set(d, 1.0);
    for (std::size_t j = count; j-- > 0;) {
        hn::StoreU(after, d, othersAfter.data() + j * lanes);
        const Vector factor = ResidueOf(d, terms.aFactors[j], p, inverses);
        after = MultiplyModulo(d, after, factor, p, inverses);
    }
    const Vector scaledA = terms.doubled ? BelowPrime(hn::Add(after, after), p) : after;
    const Vector inverseA = InverseModulo(d, scaledA, p, inverses, *std::max_element(primes, primes + lanes));
    Vector before = hn::Set(d, 1.0);
    Vector b = hn::Zero(d);
    for (std::size_t j = 0; j < count; ++j) {
        const Vector others
            = MultiplyModulo(d, before, hn::LoadU(d, othersAfter.data() + j * lanes), p, inverses);
        const Vector gamma = hn::Set(d, static_cast<double>(terms.gammas[j]));
        const Vector term = MultiplyModulo(d, others, gamma, p, inverses);
        b = BelowPrime(hn::Add(b, term), p);
        const Vector delta = MultiplyModulo(d, term, inverseA, p, inverses);
        StoreWords(BelowPrime(hn::Add(delta, delta), p), deltas + j * deltaStride);
        const Vector factor = ResidueOf(d, terms.aFactors[j], p, inverses);
        before = MultiplyModulo(d, before, factor, p, inverses);
    }
    const Vector root = LoadWords(d, squareRoots);
    const Vector shift = ResidueOf(d, terms.halfInterval, p, inverses);
    const Vector numerator1 = AtLeastZero(d, hn::Sub(root, b), p);
    const Vector numerator2 = AtLeastZero(d, hn::Sub(hn::Sub(p, root), b), p);
    StoreWords(BelowPrime(hn::Add(MultiplyModulo(d, numerator1, inverseA, p, inverses), shift), p), roots1);
    StoreWords(BelowPrime(hn::Add(MultiplyModulo(d, numerator2, inverseA, p, inverses), shift), p), roots2);
}

}  // namespace

void FamilyRoots(const std::uint32_t* primes, const std::uint32_t* squareRoots, std::uint32_t first,
    std::uint32_t end, const FamilyTerms& terms, std::uint32_t* roots1, std::uint32_t* roots2,
    std::uint32_t* deltas, std::size_t deltaStride)
{
    const Tag d;
    const std::size_t lanes = hn::Lanes(d);
    std::vector<double> othersAfter(terms.aFactors.size() * lanes);
    std::size_t i = first;
    for (; i + lanes <= end; i += lanes) {
        RootsOfVector(d, primes + i, squareRoots + i, terms, othersAfter, roots1 + i, roots2 + i, deltas + i,
            deltaStride);
    }
    if (i == end) {
        return;
    }
    // The last primes, padded with 3s, through a vector of scratch.
    const std::size_t count = terms.aFactors.size();
    std::vector<std::uint32_t> tailPrimes(lanes, 3);
    std::vector<std::uint32_t> tailRoots(lanes, 0);
    std::copy(primes + i, primes + end, tailPrimes.begin());
    std::copy(squareRoots + i, squareRoots + end, tailRoots.begin());
    std::vector<std::uint32_t> out1(lanes);
    std::vector<std::uint32_t> out2(lanes);
    std::vector<std::uint32_t> outDeltas(count * lanes);
    RootsOfVector(d, tailPrimes.data(), tailRoots.data(), terms, othersAfter, out1.data(), out2.data(),
        outDeltas.data(), lanes);
    const std::size_t left = end - i;
    std::copy_n(out1.begin(), left, roots1 + i);
    std::copy_n(out2.begin(), left, roots2 + i);
    for (std::size_t j = 0; j < count; ++j) {
        std::copy_n(
            outDeltas.begin() + static_cast<std::ptrdiff_t>(j * lanes), left, deltas + j * deltaStride + i);
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace teilerwerk
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace teilerwerk {

HWY_EXPORT(FamilyRoots);

void ComputeFamilyRoots(const std::uint32_t* primes, const std::uint32_t* squareRoots, std::uint32_t first,
    std::uint32_t end, const FamilyTerms& terms, std::uint32_t* roots1, std::uint32_t* roots2,
    std::uint32_t* deltas, std::size_t deltaStride)
{
    HWY_DYNAMIC_DISPATCH(FamilyRoots)
    (primes, squareRoots, first, end, terms, roots1, roots2, deltas, deltaStride);
}

}  // namespace teilerwerk
#endif  // HWY_ONCE
