// Composites beyond the sieve's lengths, whose prime factors all lie above the trial division's
// bound: a small factor among them is found, a stop ends the curves at once at every length and
// curve bound, the search says what it still hopes for, a cofactor goes on where
// its number's curves stopped, and a fault ends the search with what it has found.
#include "calc/big/elliptic_curves.h"
#include "calc/calculate.h"
#include "calc/calculation_fault.h"
#include "tests/calc/large_number_classes.h"
#include "tests/calc/search_observer.h"

#include <gtest/gtest.h>

#include <ecm.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <new>
#include <ostream>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace teilerwerk {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Primes of 11 and 12 digits, and Mersenne primes of 386 and 969 digits.
const mpz_class Prime11("30000000013");
const mpz_class Prime12("400000000019");
const mpz_class M1279 = MersenneNumber(1279);
const mpz_class M3217 = MersenneNumber(3217);

// A product of two primes of 75 digits, which nothing in this program splits.
const mpz_class Hard150("1670196427807902275205379591743570566315002903977023006903074711869293616083184"
                        "02588652711934201901418755506516185556924828475266434417078663538418581");

// The answer for distinct primes in increasing order, each to the first power.
std::string AnswerOf(const std::vector<mpz_class>& primes)
{
    std::string answer;
    for (const mpz_class& prime : primes) {
        answer += answer.empty() ? " " : " *  ";
        answer += prime.get_str();
        answer += "^ 1";
    }
    return answer;
}

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

struct FoundCase {
    const char* name;
    mpz_class smallPrime;
    mpz_class largePrime;
};

void PrintTo(const FoundCase& c, std::ostream* out) { *out << c.name; }

class SmallFactorOfALongCompositeTest : public testing::TestWithParam<FoundCase> { };

TEST_P(SmallFactorOfALongCompositeTest, IsFoundAndTheRestProvedPrime)
{
    const FoundCase& c = GetParam();
    FactorStore store;
    SearchObserver observer;
    EXPECT_EQ(Calculate(store, mpz_class(c.smallPrime * c.largePrime).get_str(), observer.Control()),
        AnswerOf({c.smallPrime, c.largePrime}));
}

INSTANTIATE_TEST_SUITE_P(Lengths, SmallFactorOfALongCompositeTest,
    testing::Values(
        FoundCase{"about400Digits", Prime12, M1279}, FoundCase{"about1000Digits", Prime11, M3217}),
    [](const testing::TestParamInfo<FoundCase>& info) { return info.param.name; });

// GMP-ECM's curves at a bound set directly, stopped in their first stage or their second.
struct BoundCase {
    const char* name;
    std::size_t level;
    mpz_class n;
    std::chrono::milliseconds stopAfter;
};

void PrintTo(const BoundCase& c, std::ostream* out) { *out << c.name; }

class CurveStopTest : public testing::TestWithParam<BoundCase> { };

TEST_P(CurveStopTest, EndsWithinATenthOfASecond)
{
    const BoundCase& c = GetParam();
    SearchObserver observer;
    std::future<std::optional<mpz_class>> divisor = std::async(std::launch::async,
        [&] { return CurvesDivisor(c.n, CurveLevels.at(c.level), 0, 100, observer.Control()); });
    std::this_thread::sleep_for(c.stopAfter);
    const Clock::time_point asked = observer.Stop();
    EXPECT_EQ(divisor.get(), std::nullopt);
    const Clock::duration took = Clock::now() - asked;
    EXPECT_LT(took, 100ms) << Milliseconds(took) << " ms";
}

INSTANTIATE_TEST_SUITE_P(Bounds, CurveStopTest,
    testing::Values(
        // Batch curves, whose first stage looks at no stop request.
        BoundCase{"batchFirstStageAt43Million", 7, Hard150, 300ms},
        BoundCase{"suyamaFirstStageAt850Million", 10, Hard150, 300ms},
        BoundCase{"bound11000On1355Digits", 1, mpz_class(M1279* M3217), 1500ms}),
    [](const testing::TestParamInfo<BoundCase>& info) { return info.param.name; });

// The curves' stage 2 needs some memory: with none allowed, GMP-ECM reports an error.
TEST(CurveFaultTest, AnErrorOfGmpEcmIsAFaultAndNothingReachesTheOutput)
{
    const CurveSettings noMemory{ECM_PARAM_SUYAMA, ECM_MOD_DEFAULT, false, 1.0};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    try {
        CurvesDivisor(Hard150, CurveLevels.front(), 0, 4, SearchControl({}, {}, 2), noMemory);
        ADD_FAILURE() << "no fault";
    } catch (const CalculationFault& fault) {
        EXPECT_EQ(fault.Kind(), Fault::CurveLibrary);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Memory that runs out in the middle, on the search's thread or on one of its helpers, ends the
// calculation with what it found, and says why.
struct FaultCase {
    const char* name;
    mpz_class n;
    SearchStep failingStep;
    int failingReport;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class InjectedFaultTest : public testing::TestWithParam<FaultCase> { };

TEST_P(InjectedFaultTest, EndsWithTheFactorsFoundSoFar)
{
    const FaultCase& c = GetParam();
    std::atomic<int> reports = 0;
    const SearchControl control(
        {},
        [&](const SearchProgress& progress) {
            if (progress.step == c.failingStep && ++reports == c.failingReport) {
                throw std::bad_alloc();
            }
        },
        2);
    FactorStore store;
    EXPECT_EQ(Calculate(store, mpz_class(600 * c.n).get_str(), control),
        "Rechnung abgebrochen, weil der Arbeitsspeicher nicht reichte. Gefundene Primfaktoren: 2^ 3 *  3^ 1 "
        "*  5^ "
        "2. Noch nicht zerlegt: "
            + c.n.get_str());
}

INSTANTIATE_TEST_SUITE_P(Steps, InjectedFaultTest,
    testing::Values(FaultCase{"curves", Hard150, SearchStep::Curves, 1},
        // The sieve's third report, a second in, comes from whichever of its threads merges
        // relations.
        FaultCase{"sieve",
            mpz_class("100000000000000000000000000000049") * mpz_class("300000000000000000000000000000023"),
            SearchStep::Sieve, 3}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// What the curves report of a part: whether the sieve takes it, and which factors they look for.
struct OutlookCase {
    const char* name;
    mpz_class n;
    int digits;
    Outlook outlook;
};

void PrintTo(const OutlookCase& c, std::ostream* out) { *out << c.name; }

class OutlookTest : public testing::TestWithParam<OutlookCase> { };

TEST_P(OutlookTest, TheCurvesSayWhetherTheSieveTakesThePart)
{
    const OutlookCase& c = GetParam();
    SearchObserver observer;
    FactorStore store;
    std::future<std::string> answer
        = std::async(std::launch::async, [&] { return Calculate(store, c.n.get_str(), observer.Control()); });
    const auto levelKnown = [](const SearchProgress& progress) {
        return progress.step == SearchStep::Curves && progress.curveFactorDigits > 0;
    };
    const bool reported = observer.WaitFor(levelKnown, 60s);
    observer.Stop();
    answer.get();
    ASSERT_TRUE(reported);
    for (const SearchProgress& progress : observer.Reports()) {
        if (levelKnown(progress)) {
            EXPECT_EQ(progress.digits, c.digits);
            EXPECT_EQ(progress.outlook, c.outlook);
            EXPECT_GE(progress.curveFactorDigits, 10);
            EXPECT_LE(progress.curveFactorDigits, 65);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, OutlookTest,
    testing::Values(
        // Above 2^332, where GMP counts 101 digits: the top of the sieve's range.
        OutlookCase{"hundredDigitsAbove2To332",
            mpz_class("93990461493344833744371354723379959497491928009331405762376231150571998069131398088374"
                      "79728273420051"),
            100, Outlook::Splits},
        OutlookCase{"oneHundredFiftyDigits", Hard150, 150, Outlook::BeyondSieve}),
    [](const testing::TestParamInfo<OutlookCase>& info) { return info.param.name; });

// The 15-digit prime is found by the curves for 15 digits; the cofactor, of two primes of 25
// digits, 49 digits long, goes to the sieve without the curves' lower levels again, which its number had
// done.
TEST(LevelCarryTest, ACofactorGoesOnWhereItsNumbersCurvesStopped)
{
    const mpz_class p15("300000000000089");
    const mpz_class p25a("1000000000000000000000007");
    const mpz_class p25b("2000000000000000000000003");
    SearchObserver observer;
    FactorStore store;
    EXPECT_EQ(Calculate(store, mpz_class(p15 * p25a * p25b).get_str(), observer.Control()),
        AnswerOf({p15, p25a, p25b}));
    const auto restDigits = static_cast<int>(mpz_class(p25a * p25b).get_str().size());
    bool sieved = false;
    for (const SearchProgress& progress : observer.Reports()) {
        if (progress.digits == restDigits) {
            EXPECT_NE(progress.step, SearchStep::Rho);
            EXPECT_NE(progress.step, SearchStep::Curves);
            sieved = sieved || progress.step == SearchStep::Sieve;
        }
    }
    EXPECT_TRUE(sieved);
}

}  // namespace
}  // namespace teilerwerk
