// Any bytes give one of the three answers, and a factor text multiplies back to the number read:
// exactly for every number below 2^64, and as the double read for the larger ones.
#include "calc/calculate.h"
#include "calc/result_text.h"
#include "host/read_number.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace teilerwerk;

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// Reads " 123" from the front of text, a blank and then plain digits.
template <typename Number> Number TakeNumber(std::string_view& text)
{
    Require(text.size() >= 2 && text.front() == ' ' && text[1] >= '1' && text[1] <= '9');
    text.remove_prefix(1);
    const std::string_view digits = text.substr(0, text.find_first_not_of("0123456789"));
    Number value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    Require(error == std::errc{} && end == digits.data() + digits.size());
    text.remove_prefix(digits.size());
    return value;
}

bool TakeLiteral(std::string_view& text, std::string_view literal)
{
    if (!text.starts_with(literal)) {
        return false;
    }
    text.remove_prefix(literal.size());
    return true;
}

// The product of a factor text's powers, each factor above the one before it, by multiply(product,
// factor); for a number below 2^64 every partial product divides it, so none may overflow.
template <typename Number, typename Multiply> Number MultiplyBack(std::string_view text, Multiply multiply)
{
    Number product = 1;
    Number previous = 1;
    do {
        const auto factor = TakeNumber<Number>(text);
        Require(TakeLiteral(text, "^"));
        const auto exponent = TakeNumber<std::uint64_t>(text);
        Require(factor > previous);
        for (std::uint64_t i = 0; i < exponent; ++i) {
            product = multiply(product, factor);
        }
        previous = factor;
    } while (TakeLiteral(text, " * "));
    Require(text.empty());
    return product;
}

std::uint64_t MultiplyWithoutOverflow(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t product = 0;
    Require(!__builtin_mul_overflow(a, b, &product));
    return product;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    FactorStore store;
    const std::string result = Calculate(store, input);
    if (result == InvalidInputText || result == PrimeText) {
        return 0;
    }
    const NumberReading reading = ReadNumber(input);
    if (reading.Whole) {
        Require(MultiplyBack<std::uint64_t>(result, MultiplyWithoutOverflow) == *reading.Whole);
    } else {
        Require(MultiplyBack<double>(result, [](double a, double b) { return a * b; }) == reading.Value);
    }
    Require(Calculate(store, input) == result);
    return 0;
}
