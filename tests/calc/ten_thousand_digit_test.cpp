// A composite of 10,000 digits: its small factor is found, and a stop ends the search on the rest
// at once. Each step takes seconds on such a number: heavy, and left out under the sanitizers and an
// emulator.
#include "calc/calculate.h"
#include "tests/calc/large_number_classes.h"
#include "tests/calc/search_observer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

namespace teilerwerk {
namespace {

using namespace std::chrono_literals;

TEST(TenThousandDigitTest, FindsTheSmallFactorAndStopsAtOnceOnTheRest)
{
    const mpz_class prime10("2000000011");
    const mpz_class rest = MersenneNumber(9689) * MersenneNumber(23209);
    const auto restDigits = static_cast<int>(rest.get_str().size());
    SearchObserver observer;
    FactorStore store;
    std::future<std::string> answer = std::async(std::launch::async,
        [&] { return Calculate(store, mpz_class(prime10 * rest).get_str(), observer.Control()); });
    ASSERT_TRUE(observer.WaitFor(
        [&](const SearchProgress& progress) {
            return progress.step == SearchStep::Curves && progress.digits == restDigits;
        },
        600s));
    const auto asked = observer.Stop();
    const std::string text = answer.get();
    const auto took = SearchObserver::Clock::now() - asked;

    EXPECT_EQ(text,
        "Rechnung abgebrochen. Gefundene Primfaktoren: " + prime10.get_str()
            + "^ 1. Noch nicht zerlegt: " + rest.get_str());
    EXPECT_LT(took, 100ms) << Milliseconds(took) << " ms";
}

}  // namespace
}  // namespace teilerwerk
