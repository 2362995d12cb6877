#include "calc/calculate.h"

#include "calc/calculation_fault.h"
#include "calc/factor_search.h"
#include "calc/result_text.h"
#include "host/read_number.h"

#include <cmath>
#include <exception>
#include <limits>
#include <new>

namespace teilerwerk {
namespace {

// A whole number of at least 3, read exactly from the text, below 2^64 or from there up to the
// longest number the calculation takes.
bool IsAcceptable(const NumberReading& reading)
{
    return reading.Whole ? *reading.Whole >= 3 : reading.LargeWhole.has_value();
}

// The number exactly; 0 for a number that is not accepted.
void LoadNumber(FactorStore& store, const NumberReading& reading)
{
    store.Number = 0;
    store.LargeNumber = 0;
    if (!IsAcceptable(reading)) {
        return;
    }
    if (reading.Whole) {
        store.Number = *reading.Whole;
    } else {
        store.LargeNumber = *reading.LargeWhole;
    }
}

// Half the number as read, and one more. A number of 2^64 or more, which a double may not even
// reach, gets a bound above every number, as the search bounds its trial division itself.
double TrialLimitOf(const NumberReading& reading)
{
    return reading.LargeWhole ? std::numeric_limits<double>::infinity()
                              : std::floor(reading.Value / 2.0) + 1.0;
}

}  // namespace

std::string Calculate(FactorStore& store, std::string_view input) { return Calculate(store, input, {}); }

std::string Calculate(FactorStore& store, std::string_view input, const SearchControl& control)
{
    ResetStore(store);
    const NumberReading reading = ReadNumber(input);
    LoadNumber(store, reading);
    store.TrialLimit = TrialLimitOf(reading);
    store.FactorCount = 0;
    if (!IsAcceptable(reading)) {
        return std::string(InvalidInputText);
    }
    SearchSmallPrimes(store);
    try {
        if (SearchOddDivisors(store, control) == SearchEnd::Stopped) {
            return BuildStoppedText(store);
        }
    } catch (const CalculationFault& fault) {
        return BuildFaultText(store, fault.Kind());
    } catch (const std::bad_alloc&) {
        return BuildFaultText(store, Fault::OutOfMemory);
    } catch (const std::exception&) {
        return BuildFaultText(store, Fault::Unexpected);
    }
    if (store.FactorCount == 0) {
        return std::string(PrimeText);
    }
    return BuildResultText(store);
}

}  // namespace teilerwerk
