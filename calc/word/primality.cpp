#include "calc/word/primality.h"

#include "calc/word/integer_root.h"
#include "calc/word/montgomery.h"

#include <array>
#include <bit>
#include <cstdint>
#include <utility>

namespace teilerwerk {
namespace {

constexpr std::array<std::uint64_t, 12> SmallPrimes{2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};

// 2^exponent from the highest bit down, where a multiplication by 2 is an addition.
std::uint64_t PowerOfTwo(const Montgomery& field, std::uint64_t exponent)
{
    std::uint64_t power = field.One();
    for (int bit = std::bit_width(exponent) - 1; bit >= 0; --bit) {
        power = field.Square(power);
        if (((exponent >> bit) & 1) != 0) {
            power = field.Add(power, power);
        }
    }
    return power;
}

bool IsStrongProbablePrimeToBase2(const Montgomery& field)
{
    const std::uint64_t nMinusOne = field.Modulus() - 1;
    const int twos = std::countr_zero(nMinusOne);
    std::uint64_t x = PowerOfTwo(field, nMinusOne >> twos);
    if (x == field.One() || x == field.MinusOne()) {
        return true;
    }
    for (int i = 1; i < twos; ++i) {
        x = field.Square(x);
        if (x == field.MinusOne()) {
            return true;
        }
    }
    return false;
}

// The Jacobi symbol (a / n) for an odd n.
int Jacobi(std::int64_t a, std::uint64_t n)
{
    int sign = 1;
    std::uint64_t x = a < 0 ? 0 - static_cast<std::uint64_t>(a) : static_cast<std::uint64_t>(a);
    if (a < 0 && n % 4 == 3) {
        sign = -sign;
    }
    for (x %= n; x != 0; x %= n) {
        const int twos = std::countr_zero(x);
        x >>= twos;
        if ((twos & 1) != 0 && (n % 8 == 3 || n % 8 == 5)) {
            sign = -sign;
        }
        if (x % 4 == 3 && n % 4 == 3) {
            sign = -sign;
        }
        std::swap(x, n);
    }
    return n == 1 ? sign : 0;
}

std::uint64_t SignedToForm(const Montgomery& field, std::int64_t value)
{
    const std::uint64_t magnitude
        = field.ToForm(value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
    return value < 0 ? field.Subtract(0, magnitude) : magnitude;
}

// Selfridge's choice: the first D of 5, -7, 9, -11, ... with (D / n) = -1; 0 where some D shares a
// factor with n, which makes n composite. n is odd, above 37 and no square, so such a D is found.
std::int64_t SelfridgeD(std::uint64_t n)
{
    for (std::int64_t d = 5;; d = d > 0 ? -(d + 2) : -d + 2) {
        const int symbol = Jacobi(d, n);
        if (symbol == -1) {
            return d;
        }
        if (symbol == 0 && static_cast<std::uint64_t>(d < 0 ? -d : d) != n) {
            return 0;
        }
    }
}

// The strong Lucas test with P = 1 and Q = (1 - D) / 4: with n + 1 = d · 2^s and d odd, n passes if
// U(d) = 0 or V(d · 2^r) = 0 for some r below s. Only V is computed, as a ladder of V(k) and V(k+1)
// over the bits of d: V(2k) = V(k)^2 - 2 Q^k, V(2k+1) = V(k) V(k+1) - Q^k. U(d) = 0 where
// D U(d) = 2 V(d+1) - V(d) is, as D is prime to n.
bool IsStrongLucasProbablePrime(const Montgomery& field, std::int64_t d)
{
    const std::uint64_t q = SignedToForm(field, (1 - d) / 4);
    const std::uint64_t nPlusOne = field.Modulus() + 1;
    const int twos = std::countr_zero(nPlusOne);
    const std::uint64_t index = nPlusOne >> twos;

    std::uint64_t v = field.One();
    std::uint64_t vNext = field.Subtract(field.One(), field.Add(q, q));
    std::uint64_t qPower = q;
    for (int bit = std::bit_width(index) - 2; bit >= 0; --bit) {
        const std::uint64_t product = field.Subtract(field.Multiply(v, vNext), qPower);
        if (((index >> bit) & 1) != 0) {
            const std::uint64_t nextQPower = field.Multiply(qPower, q);
            v = product;
            vNext = field.Subtract(field.Square(vNext), field.Add(nextQPower, nextQPower));
            qPower = field.Multiply(qPower, nextQPower);
        } else {
            vNext = product;
            v = field.Subtract(field.Square(v), field.Add(qPower, qPower));
            qPower = field.Square(qPower);
        }
    }
    if (field.Add(vNext, vNext) == v || v == 0) {
        return true;
    }
    for (int r = 1; r < twos; ++r) {
        v = field.Subtract(field.Square(v), field.Add(qPower, qPower));
        if (v == 0) {
            return true;
        }
        qPower = field.Square(qPower);
    }
    return false;
}

}  // namespace

bool IsPrime(std::uint64_t n)
{
    for (const std::uint64_t p : SmallPrimes) {
        if (n % p == 0) {
            return n == p;
        }
    }
    if (n < 41 * 41) {
        return n > 1;
    }
    const Montgomery field(n);
    if (!IsStrongProbablePrimeToBase2(field) || IsSquare(n)) {
        return false;
    }
    const std::int64_t d = SelfridgeD(n);
    return d != 0 && IsStrongLucasProbablePrime(field, d);
}

bool IsStrongProbablePrimeToBase2(std::uint64_t n)
{
    return n == 3 || (n > 3 && IsStrongProbablePrimeToBase2(Montgomery(n)));
}

}  // namespace teilerwerk
