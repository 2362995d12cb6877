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
// between two rows the sizes grow linearly with the digits.
constexpr std::array<TableRow, 15> Table{{
    {30, 200, 1, 30, 9},
    {35, 350, 1, 30, 9},
    {40, 600, 1, 40, 10},
    {45, 1000, 2, 40, 12},
    {50, 1600, 2, 50, 14},
    {55, 2700, 2, 60, 15},
    {60, 7000, 4, 70, 15},
    {65, 11000, 4, 80, 15},
    {70, 17000, 5, 90, 16},
    {75, 22000, 6, 100, 12},
    {80, 22000, 6, 110, 16},
    {85, 32000, 8, 120, 17},
    {90, 45000, 8, 130, 17},
    {95, 65000, 10, 140, 17},
    {100, 90000, 12, 150, 17},
}};

// Two large primes pay from this length on: 27 against 39 s of one thread at 75 digits; at 72 digits
// they cost more (16 against 10 s).
constexpr int DoubleLargePrimeDigits = 75;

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
