#include "host/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace teilerwerk {
namespace {

// The largest double has 309 integer digits.
constexpr std::size_t BufferSize = 400;

}  // namespace

std::string NumberText(double value)
{
    std::array<char, BufferSize> buffer{};
    const bool whole = std::isfinite(value) && value == std::floor(value);
    const auto result = whole
        ? std::to_chars(buffer.begin(), buffer.end(), value, std::chars_format::fixed, 0)
        : std::to_chars(buffer.begin(), buffer.end(), value);
    std::string text(buffer.begin(), result.ptr);
    if (!std::signbit(value)) {
        text.insert(text.begin(), ' ');
    }
    return text;
}

void AppendNumberText(std::string& text, std::uint64_t value)
{
    std::array<char, std::numeric_limits<std::uint64_t>::digits10 + 2> buffer{' '};
    const auto result = std::to_chars(buffer.begin() + 1, buffer.end(), value);
    text.append(buffer.begin(), result.ptr);
}

}  // namespace teilerwerk
