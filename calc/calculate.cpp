#include "calc/calculate.h"

#include "calc/factor_search.h"
#include "calc/result_text.h"
#include "host/read_number.h"

#include <cmath>
#include <cstdint>

namespace teilerwerk {
namespace {

constexpr int SignificandBits = 53;

// A whole number of at least 3, either below 2^64 and read exactly from the text, or larger and
// held exactly by the double, not merely rounded to.
bool IsAcceptable(const NumberReading& reading)
{
    if (reading.Whole) {
        return *reading.Whole >= 3;
    }
    const bool hasFraction = reading.Value > std::floor(reading.Value);
    return reading.Exact && !hasFraction && reading.Value >= 3.0;
}

// The number exactly: below 2^64 as read, above as the double's significand and the power of two
// that scales it; 0 for a number that is not accepted.
void LoadNumber(FactorStore& store, const NumberReading& reading)
{
    store.Number = 0;
    store.NumberShift = 0;
    if (!IsAcceptable(reading)) {
        return;
    }
    if (reading.Whole) {
        store.Number = *reading.Whole;
        return;
    }
    int exponent = 0;
    const double fraction = std::frexp(reading.Value, &exponent);
    store.Number = static_cast<std::uint64_t>(std::ldexp(fraction, SignificandBits));
    store.NumberShift = exponent - SignificandBits;
}

}  // namespace

std::string Calculate(FactorStore& store, std::string_view input)
{
    ResetStore(store);
    const NumberReading reading = ReadNumber(input);
    LoadNumber(store, reading);
    store.TrialLimit = std::floor(reading.Value / 2.0) + 1.0;
    store.FactorCount = 0;
    if (!IsAcceptable(reading)) {
        return std::string(InvalidInputText);
    }
    SearchSmallPrimes(store);
    SearchOddDivisors(store);
    if (store.FactorCount == 0) {
        return std::string(PrimeText);
    }
    return BuildResultText(store);
}

}  // namespace teilerwerk
