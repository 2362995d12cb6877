#include "calc/result_text.h"

#include "host/number_text.h"

#include <cstddef>
#include <cstdint>

namespace teilerwerk {
namespace {

void AppendPower(std::string& text, const FactorStore& store, std::size_t slot)
{
    AppendNumberText(text, store.Factors.at(slot));
    text += '^';
    // An exponent is a small whole number, which the integer conversion writes alike, only faster.
    AppendNumberText(text, static_cast<std::uint64_t>(store.Exponents.at(slot)));
}

}  // namespace

std::string BuildResultText(FactorStore& store)
{
    // The longest power, " *  18446744073709551557^ 1", has 28 characters.
    constexpr std::size_t LongestPower = 28;
    std::string text;
    text.reserve(LongestPower * static_cast<std::size_t>(store.FactorCount));
    AppendPower(text, store, 0);
    const double end = store.FactorCount - 1;
    for (store.Counter = 1.0; store.Counter <= end; store.Counter += 1.0) {
        text += " * ";
        AppendPower(text, store, static_cast<std::size_t>(store.Counter));
    }
    return text;
}

}  // namespace teilerwerk
