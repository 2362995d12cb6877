#include "calc/sieve/sieve_parameters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace teilerwerk {
namespace {

struct TableRow {
    int digits;
    double factorBaseSize;
    double blocks;
    double largePrimeMultiplier;
    double thresholdSlack;
};

// Measured on products of two primes of equal length, one thread, alternating the choices in one run;
// between two rows the sizes grow linearly with the digits. From 90 digits the factor bases grow
// slowly, as the relations' memory grows with them: at 90 digits 80,000 primes took 409 MB against
// 251 MB for 45,000, for 318 against 341 s on two threads.
constexpr std::array<TableRow, 15> Table{{
    {30, 200, 1, 30, 9},
    {35, 350, 1, 30, 9},
    {40, 600, 1, 40, 10},
    {45, 1000, 2, 40, 12},
    {50, 1600, 2, 50, 14},
    {55, 4500, 2, 60, 15},
    {60, 9000, 3, 70, 15},
    {65, 15000, 3, 80, 15},
    {70, 35000, 3, 90, 16},
    {75, 55000, 4, 100, 16},
    {80, 60000, 4, 110, 12},
    {85, 70000, 4, 120, 12},
    {90, 80000, 6, 130, 12},
    {95, 85000, 8, 140, 12},
    {100, 90000, 10, 150, 12},
}};

// Two large primes pay from about this length on: 73 against 79 s of one thread at 80 digits; at 75
// digits they cost more (32 against 27 s).
constexpr int DoubleLargePrimeDigits = 78;

}  // namespace

SieveParameters ParametersFor(int digits)
{
    const int clamped = std::clamp(digits, Table.front().digits, Table.back().digits);
    std::size_t upper = 1;
    while (Table.at(upper).digits < clamped) {
        ++upper;
    }
    const TableRow& low = Table.at(upper - 1);
    const TableRow& high = Table.at(upper);
    const double share = static_cast<double>(clamped - low.digits) / (high.digits - low.digits);
    const auto between = [share](double a, double b) { return a + (b - a) * share; };
    return SieveParameters{
        .factorBaseSize
        = static_cast<std::uint32_t>(std::lround(between(low.factorBaseSize, high.factorBaseSize))),
        .blocks = static_cast<std::uint32_t>(std::lround(between(low.blocks, high.blocks))),
        .largePrimeMultiplier = static_cast<std::uint32_t>(
            std::lround(between(low.largePrimeMultiplier, high.largePrimeMultiplier))),
        .doubleLargePrimes = digits >= DoubleLargePrimeDigits,
        .thresholdSlack = between(low.thresholdSlack, high.thresholdSlack),
    };
}

}  // namespace teilerwerk
