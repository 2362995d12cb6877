#pragma once

// The kinds of number of 2^64 and more that take a factoring program longest, drawn alike for the
// comparison with coreutils factor and for the benchmark.
#include "tests/calc/number_classes.h"

#include <gmpxx.h>

#include <string>
#include <vector>

namespace teilerwerk {

// A number of the given digits, nearly uniformly, from the engine's bits as they are.
inline mpz_class RandomOfDigits(int digits, Random& random)
{
    mpz_class low;
    mpz_ui_pow_ui(low.get_mpz_t(), 10, static_cast<unsigned long>(digits - 1));
    const mpz_class span = low * 9;
    mpz_class bits = 0;
    while (mpz_sizeinbase(bits.get_mpz_t(), 2) <= mpz_sizeinbase(span.get_mpz_t(), 2) + 64) {
        bits = (bits << 32) + static_cast<unsigned long>(random() >> 32);
    }
    return low + bits % span;
}

// 2^exponent - 1.
inline mpz_class MersenneNumber(unsigned long exponent)
{
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 2, exponent);
    return power - 1;
}

// The least prime from a number of the given digits on.
inline mpz_class RandomPrimeOfDigits(int digits, Random& random)
{
    mpz_class prime;
    mpz_nextprime(prime.get_mpz_t(), RandomOfDigits(digits, random).get_mpz_t());
    return prime;
}

template <typename Make> std::vector<mpz_class> DrawLarge(int count, Make make)
{
    std::vector<mpz_class> numbers;
    for (int i = 0; i < count; ++i) {
        numbers.push_back(make(i));
    }
    return numbers;
}

struct LargeNumberClass {
    std::string name;
    std::vector<mpz_class> (*draw)(int count, Random& random);
};

inline mpz_class ProductOfPrimes(const std::vector<int>& digits, Random& random)
{
    mpz_class product = 1;
    for (const int d : digits) {
        product *= RandomPrimeOfDigits(d, random);
    }
    return product;
}

inline const std::vector<LargeNumberClass>& LargeNumberClasses()
{
    static const std::vector<LargeNumberClass> classes{
        {"Uniform25Digits",
            [](int count, Random& random) {
                return DrawLarge(count, [&](int) { return RandomOfDigits(25, random); });
            }},
        {"Uniform40Digits",
            [](int count, Random& random) {
                return DrawLarge(count, [&](int) { return RandomOfDigits(40, random); });
            }},
        // Three to five primes of 4 to 18 digits each, the count and the sizes from the engine.
        {"ThreeToFivePrimesOf4To18Digits",
            [](int count, Random& random) {
                return DrawLarge(count, [&](int) {
                    std::vector<int> digits(3 + random() % 3);
                    for (int& d : digits) {
                        d = static_cast<int>(4 + random() % 15);
                    }
                    return ProductOfPrimes(digits, random);
                });
            }},
        {"Prime15TimesPrime40Digits",
            [](int count, Random& random) {
                return DrawLarge(count, [&](int) { return ProductOfPrimes({15, 40}, random); });
            }},
        {"Prime20TimesPrime40Digits",
            [](int count, Random& random) {
                return DrawLarge(count, [&](int) { return ProductOfPrimes({20, 40}, random); });
            }},
        {"Prime25TimesPrime40Digits",
            [](int count, Random& random) {
                return DrawLarge(count, [&](int) { return ProductOfPrimes({25, 40}, random); });
            }},
        // Squares and cubes of 20-digit primes, in turn.
        {"SquaresAndCubesOf20DigitPrimes",
            [](int count, Random& random) {
                return DrawLarge(count, [&](int i) {
                    const mpz_class p = RandomPrimeOfDigits(20, random);
                    return i % 2 == 0 ? mpz_class(p * p) : mpz_class(p * p * p);
                });
            }},
        {"Primes30Digits",
            [](int count, Random& random) {
                return DrawLarge(count, [&](int) { return RandomPrimeOfDigits(30, random); });
            }},
        {"Primes100Digits",
            [](int count, Random& random) {
                return DrawLarge(count, [&](int) { return RandomPrimeOfDigits(100, random); });
            }},
        {"Primes300Digits",
            [](int count, Random& random) {
                return DrawLarge(count, [&](int) { return RandomPrimeOfDigits(300, random); });
            }},
    };
    return classes;
}

}  // namespace teilerwerk
