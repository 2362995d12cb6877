#include "host/read_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace teilerwerk {
namespace {

constexpr std::optional<std::uint64_t> NotWhole;
constexpr std::uint64_t Largest = std::numeric_limits<std::uint64_t>::max();

struct Case {
    const char* text;
    double value;
    bool exact;
    std::optional<std::uint64_t> whole;
};

void PrintTo(const Case& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class ReadNumberTest : public testing::TestWithParam<Case> { };

TEST_P(ReadNumberTest, ReadsTheNumberAtTheStart)
{
    const NumberReading reading = ReadNumber(GetParam().text);
    EXPECT_EQ(reading.Value, GetParam().value);
    EXPECT_EQ(reading.Exact, GetParam().exact);
    EXPECT_EQ(reading.Whole, GetParam().whole);
}

INSTANTIATE_TEST_SUITE_P(NoNumber, ReadNumberTest,
    testing::Values(Case{"", 0.0, true, 0}, Case{"abc", 0.0, true, 0}, Case{"-", 0.0, true, 0},
        Case{".", 0.0, true, 0}, Case{"e5", 0.0, true, 0}, Case{"0x1F", 0.0, true, 0},
        Case{"ä600", 0.0, true, 0}));

INSTANTIATE_TEST_SUITE_P(Lenient, ReadNumberTest,
    testing::Values(Case{"8.0", 8.0, true, 8}, Case{"-12", -12.0, true, NotWhole},
        Case{"7.5", 7.5, true, NotWhole}, Case{"7,5", 7.0, true, 7}, Case{" \t\r\n42", 42.0, true, 42},
        Case{"1 000 000", 1e6, true, 1000000}, Case{"- 12", -12.0, true, NotWhole}, Case{"+5", 5.0, true, 5},
        Case{".5", 0.5, true, NotWhole}, Case{"5.", 5.0, true, 5}, Case{"1.2.3", 1.2, false, NotWhole},
        Case{"12abc", 12.0, true, 12}, Case{"600\xC3\xA4", 600.0, true, 600}, Case{"6\n00", 600.0, true, 600},
        Case{"6\r\n00", 600.0, true, 600}, Case{"6\r00", 600.0, true, 600},
        Case{"-\n1\n2", -12.0, true, NotWhole}));

INSTANTIATE_TEST_SUITE_P(Exponent, ReadNumberTest,
    testing::Values(Case{"1e3", 1000.0, true, 1000}, Case{"1E+3", 1000.0, true, 1000},
        Case{"25e-1", 2.5, true, NotWhole}, Case{"12e", 12.0, true, 12}, Case{"12e+", 12.0, true, 12},
        Case{"12ex", 12.0, true, 12}, Case{"2 e 3", 2000.0, true, 2000}, Case{"1e0003", 1000.0, true, 1000}));

INSTANTIATE_TEST_SUITE_P(Rounding, ReadNumberTest,
    testing::Values(Case{"0.1", 0.1, false, NotWhole}, Case{"3.0000000000000001", 3.0, false, NotWhole},
        Case{"9007199254740993", 9007199254740992.0, false, 9007199254740993},
        Case{"9007199254740992", 9007199254740992.0, true, 9007199254740992},
        Case{"1e20", 1e20, true, NotWhole}, Case{"1e23", 1e23, false, NotWhole},
        Case{"0000600.000", 600.0, true, 600}));

// Every whole number below 2^64 is read exactly, however it is written; above, none is.
INSTANTIATE_TEST_SUITE_P(Whole64Bits, ReadNumberTest,
    testing::Values(Case{"18446744073709551615", 0x1p64, false, Largest},
        Case{"18 446 744 073 709 551 615", 0x1p64, false, Largest},
        Case{"1.8446744073709551615e19", 0x1p64, false, Largest},
        Case{"18446744073709551615.000", 0x1p64, false, Largest},
        Case{"+184467440737095516150e-1", 0x1p64, false, Largest},
        Case{"18446744073709551615.5", 0x1p64, false, NotWhole},
        Case{"18446744073709551616", 0x1p64, true, NotWhole},
        Case{"18446744073709551617", 0x1p64, false, NotWhole},
        Case{"-18446744073709551615", -0x1p64, false, NotWhole},
        Case{"12345678901234567890", 12345678901234567890.0, false, 12345678901234567890u}));

INSTANTIATE_TEST_SUITE_P(BeyondRange, ReadNumberTest,
    testing::Values(Case{"1e400", 0.0, false, NotWhole}, Case{"-1e400", 0.0, false, NotWhole},
        Case{"1.8e308", 0.0, false, NotWhole}, Case{"1e-400", 0.0, false, NotWhole},
        Case{"1e99999999999999999999999", 0.0, false, NotWhole},
        Case{"1.7976931348623157e308", std::numeric_limits<double>::max(), false, NotWhole}));

TEST(ReadNumberHugeTest, NeverYieldsAnInfinityOrANaN)
{
    for (const std::string& text : {std::string(500, '9'), std::string(1 << 20, '7'),
             "-" + std::string(400, '1'), "1e308" + std::string(3, '0')}) {
        const NumberReading reading = ReadNumber(text);
        EXPECT_TRUE(std::isfinite(reading.Value)) << text.substr(0, 20);
        EXPECT_FALSE(reading.Exact) << text.substr(0, 20);
        EXPECT_EQ(reading.Whole, NotWhole) << text.substr(0, 20);
    }
}

}  // namespace
}  // namespace teilerwerk
