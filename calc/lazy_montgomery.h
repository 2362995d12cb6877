#pragma once

#include "calc/montgomery.h"
#include "calc/wide_multiply.h"

#include <cstdint>

namespace teilerwerk {

// Montgomery's form for moduli below 2^60, with fewer reductions: a product of a and b comes out
// below 2n where a b is below 16 n^2, as for two values below 4n, and a sum or difference of two
// values below 2n is left below 4n. A value of Montgomery below n is a value here, and each value
// stands for the same number modulo n.
class LazyMontgomery {
public:
    static constexpr std::uint64_t ModulusLimit = std::uint64_t{1} << 60;

    explicit constexpr LazyMontgomery(const Montgomery& exact)
        : modulus_(exact.Modulus()), twiceModulus_(2 * exact.Modulus()),
          negativeInverse_(0 - exact.Inverse()), one_(exact.One())
    {
    }

    constexpr std::uint64_t Modulus() const { return modulus_; }
    constexpr std::uint64_t One() const { return one_; }

    // (a b + m n) / 2^64 for the m that makes the sum divisible: below (16 n^2 + 2^64 n) / 2^64,
    // which is below 2n as 16n is below 2^64. Its low word is 0 exactly where a b's is, and
    // otherwise carries one.
    constexpr std::uint64_t Multiply(std::uint64_t a, std::uint64_t b) const
    {
        const std::uint64_t low = a * b;
        const std::uint64_t correction = MultiplyHigh(low * negativeInverse_, modulus_);
        return MultiplyHigh(a, b) + correction + (low != 0 ? 1 : 0);
    }
    constexpr std::uint64_t Square(std::uint64_t a) const { return Multiply(a, a); }
    constexpr std::uint64_t Add(std::uint64_t a, std::uint64_t b) const { return a + b; }
    constexpr std::uint64_t Subtract(std::uint64_t a, std::uint64_t b) const { return a + twiceModulus_ - b; }

private:
    std::uint64_t modulus_;
    std::uint64_t twiceModulus_;
    std::uint64_t negativeInverse_;
    std::uint64_t one_;
};

}  // namespace teilerwerk
