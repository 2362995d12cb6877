// The calculation's speed: for each kind of hard number, the time per number beside coreutils factor
// and, above 2^64, PARI/GP's factor on the same numbers in the same run; the slowest of many
// products of two 32-bit primes; the trial division's scan on each vector unit; and the reading of
// a megabyte of text and of numbers beyond the limit.
#include "calc/calculate.h"
#include "calc/word/divisor_scan.h"
#include "host/read_number.h"
#include "tests/calc/large_number_classes.h"
#include "tests/calc/number_classes.h"

#include <sys/resource.h>
#include <sys/wait.h>

#include <benchmark/benchmark.h>
#include <hwy/targets.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numeric>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace teilerwerk;
using Clock = std::chrono::steady_clock;

constexpr int NumbersPerClass = 1000;
constexpr int SemiprimeCount = 10000;
// Each number is timed this often and its best time kept, which leaves out the moments the
// machine spent on something else.
constexpr int Rounds = 3;

std::vector<std::string> AsTexts(const std::vector<std::uint64_t>& numbers)
{
    std::vector<std::string> texts;
    for (const std::uint64_t n : numbers) {
        texts.push_back(std::to_string(n));
    }
    return texts;
}

double Microseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}

// The best time of each text over the rounds, in microseconds.
std::vector<double> TimeEach(const std::vector<std::string>& texts, int rounds = Rounds)
{
    std::vector<double> best(texts.size(), std::numeric_limits<double>::infinity());
    FactorStore store;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(Calculate(store, texts[i]));
            best[i] = std::min(best[i], Microseconds(Clock::now() - start));
        }
    }
    return best;
}

// The wall time in microseconds of a command that reads input, the best of the rounds; 0 where it
// failed, and -1 where it ran out of time (the command starts with timeout).
double TimeCommand(const std::string& command, const std::string& input, int rounds)
{
    double best = std::numeric_limits<double>::infinity();
    for (int round = 0; round < rounds; ++round) {
        const Clock::time_point start = Clock::now();
        FILE* pipe = popen((command + " > /dev/null").c_str(), "w");
        if (pipe == nullptr) {
            return 0.0;
        }
        const bool written = std::fwrite(input.data(), 1, input.size(), pipe) == input.size();
        const int status = pclose(pipe);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 124) {
            return -1.0;
        }
        if (status != 0 || !written) {
            return 0.0;
        }
        best = std::min(best, Microseconds(Clock::now() - start));
    }
    return best;
}

// coreutils factor in one process for all texts: its wall time per number, the best of the rounds;
// -1 where it needs more than a minute a number. The first number alone tells at once where every
// number of the class would take it long (squares of large primes, say).
double CoreutilsPerNumber(const std::vector<std::string>& texts, int rounds = Rounds)
{
    if (TimeCommand("timeout 60 " FACTOR_PROGRAM, texts.front() + '\n', 1) < 0.0) {
        return -1.0;
    }
    std::string input;
    for (const std::string& text : texts) {
        input += text + '\n';
    }
    const std::string command = "timeout " + std::to_string(60 * texts.size()) + " " FACTOR_PROGRAM;
    const double time = TimeCommand(command, input, rounds);
    return time > 0.0 ? time / static_cast<double>(texts.size()) : time;
}

// PARI/GP's factor in one process for all texts: its wall time per number, without the time gp
// takes to start and end, as the difference between factorising every text twice and once.
double PariPerNumber(const std::vector<std::string>& texts, int rounds)
{
    const std::string gp
        = "timeout " + std::to_string(600 * texts.size()) + " " PARI_PROGRAM " -q -D parisizemax=4000000000";
    std::string input;
    for (const std::string& text : texts) {
        input += "factor(" + text + ");\n";
    }
    const double once = TimeCommand(gp, input, rounds);
    const double twice = TimeCommand(gp, input + input, rounds);
    return once > 0.0 && twice > 0.0 ? (twice - once) / static_cast<double>(texts.size())
                                     : std::min(once, twice);
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double Mean(const std::vector<double>& times)
{
    return std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size());
}

double Median(std::vector<double> times)
{
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

void BM_NumberClass(benchmark::State& state, const NumberClass& numberClass)
{
    Random random(20261212);
    const std::vector<std::string> texts = AsTexts(numberClass.draw(NumbersPerClass, random));
    std::vector<double> times;
    for (auto _ : state) {
        times = TimeEach(texts);
    }
    const double coreutils = CoreutilsPerNumber(texts);
    const double mean = Mean(times);
    state.counters["median_us"] = Median(times);
    state.counters["mean_us"] = mean;
    state.counters["max_us"] = *std::max_element(times.begin(), times.end());
    state.counters["factor_us"] = coreutils;
    state.counters["ratio"] = coreutils > 0.0 ? mean / coreutils : 0.0;
}

// PARI/GP takes minutes a number beyond this.
constexpr int MaxPariDigits = 70;
// YAFU's yardstick is timed up to this length.
constexpr int MaxYafuDigits = 80;

// How many numbers of each large class are timed, and how often each: fewer of the slow kinds.
struct LargeClassRun {
    const char* name;
    int count;
    int rounds;
};

constexpr LargeClassRun LargeClassRuns[]
    = {{"Uniform25Digits", 200, 3}, {"Uniform40Digits", 30, 1}, {"ThreeToFivePrimesOf4To18Digits", 100, 1},
        {"Prime15TimesPrime40Digits", 20, 1}, {"Prime20TimesPrime40Digits", 10, 1},
        {"Prime25TimesPrime40Digits", 5, 1}, {"SquaresAndCubesOf20DigitPrimes", 100, 3},
        {"Primes30Digits", 200, 3}, {"Primes100Digits", 100, 3}, {"Primes300Digits", 20, 3}};

void ReportLarge(benchmark::State& state, const std::vector<std::string>& texts, int rounds)
{
    std::vector<double> times;
    for (auto _ : state) {
        times = TimeEach(texts, rounds);
    }
    const double mean = Mean(times);
    const double coreutils = CoreutilsPerNumber(texts, 1);
    const double pari = PariPerNumber(texts, 1);
    state.counters["median_us"] = Median(times);
    state.counters["mean_us"] = mean;
    state.counters["max_us"] = *std::max_element(times.begin(), times.end());
    state.counters["factor_us"] = coreutils;
    state.counters["gp_us"] = pari;
    state.counters["ratio"] = coreutils > 0.0 ? mean / coreutils : 0.0;
    state.counters["ratio_gp"] = pari > 0.0 ? mean / pari : 0.0;
    state.counters["peak_MB"] = PeakMegabytes();
    if (coreutils < 0.0) {
        state.SetLabel("coreutils factor skipped: over a minute a number");
    }
}

void BM_LargeNumberClass(benchmark::State& state, const LargeNumberClass& numberClass, LargeClassRun run)
{
    Random random(20261213);
    std::vector<std::string> texts;
    for (const mpz_class& n : numberClass.draw(run.count, random)) {
        texts.push_back(n.get_str());
    }
    ReportLarge(state, texts, run.rounds);
}

void BM_LargeNumber(benchmark::State& state, const std::string& number) { ReportLarge(state, {number}, 3); }

// The product of two primes of half the digits each, the hardest kind of number for its length.
mpz_class BalancedSemiprime(int digits, gmp_randclass& random)
{
    const auto prime = [&random](int length) {
        mpz_class low;
        mpz_ui_pow_ui(low.get_mpz_t(), 10, static_cast<unsigned long>(length - 1));
        mpz_class p;
        mpz_nextprime(p.get_mpz_t(), mpz_class(low + random.get_z_range(9 * low)).get_mpz_t());
        return p;
    };
    const mpz_class p = prime(digits / 2);
    return p * prime(digits - digits / 2);
}

// The time of each text with the given threads, in microseconds.
std::vector<double> TimeEachOn(const std::vector<std::string>& texts, unsigned threads)
{
    std::vector<double> times;
    FactorStore store;
    for (const std::string& text : texts) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(Calculate(store, text, SearchControl({}, {}, threads)));
        times.push_back(Microseconds(Clock::now() - start));
    }
    return times;
}

// YAFU's siqs on one thread, through the yardstick script that TEILERWERK_YAFU_SIQS names (its AVX2
// build where avx2): its wall time in microseconds with its start, as the script measures it; 0
// where no script is named or it failed.
double YafuMicroseconds(const std::string& text, bool avx2)
{
    const char* script = std::getenv("TEILERWERK_YAFU_SIQS");
    if (script == nullptr) {
        return 0.0;
    }
    FILE* pipe = popen((std::string(script) + (avx2 ? " --avx2 " : " ") + text).c_str(), "r");
    if (pipe == nullptr) {
        return 0.0;
    }
    double seconds = 0.0;
    std::array<char, 4096> line{};
    while (std::fgets(line.data(), static_cast<int>(line.size()), pipe) != nullptr) {
        if (const char* time = std::strstr(line.data(), "digits: "); time != nullptr) {
            seconds = std::strtod(time + std::strlen("digits: "), nullptr);
        }
    }
    return pclose(pipe) == 0 ? seconds * 1e6 : 0.0;
}

// Balanced products of two primes, seeded, which the quadratic sieve splits: the median per number
// on one thread and on all cores; beside them YAFU's siqs on the same numbers up to MaxYafuDigits,
// and PARI/GP's factor up to MaxPariDigits. With avx2, the sieve's vector code runs on AVX2 and
// YAFU is its AVX2 build, as on most desktops.
void BM_BalancedSemiprimes(benchmark::State& state, int digits, int count, bool avx2)
{
    gmp_randclass random(gmp_randinit_default);
    random.seed(static_cast<unsigned long>(20261214 + digits));
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        texts.push_back(BalancedSemiprime(digits, random).get_str());
    }
    hwy::SetSupportedTargetsForTest(avx2 ? HWY_AVX2 : 0);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<double> oneThread;
    std::vector<double> allCores;
    for (auto _ : state) {
        oneThread = TimeEachOn(texts, 1);
        allCores = TimeEachOn(texts, cores);
    }
    hwy::SetSupportedTargetsForTest(0);
    const double median = Median(oneThread);
    state.counters["median_ms"] = median / 1000.0;
    state.counters["all_cores_ms"] = Median(allCores) / 1000.0;
    state.counters["speedup"] = median / Median(allCores);
    state.counters["peak_MB"] = PeakMegabytes();
    if (digits <= MaxYafuDigits) {
        std::vector<double> yafu;
        std::vector<double> ratios;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            yafu.push_back(YafuMicroseconds(texts[i], avx2));
            ratios.push_back(yafu.back() > 0.0 ? oneThread[i] / yafu.back() : 0.0);
        }
        state.counters["yafu_ms"] = Median(yafu) / 1000.0;
        state.counters["ratio_yafu"] = Median(ratios);
    }
    // PARI/GP's time does not change with the sieve's vector unit: the run without avx2 takes it.
    if (digits <= MaxPariDigits && !avx2) {
        const double pari = PariPerNumber(texts, 1);
        state.counters["gp_ms"] = pari / 1000.0;
        state.counters["ratio_gp"] = pari > 0.0 ? Mean(oneThread) / pari : 0.0;
    }
}

void BM_SlowestOfTwoPrimesOf32Bits(benchmark::State& state)
{
    Random random(20261213);
    const std::vector<std::uint64_t> numbers = BalancedProductsNear2To64(SemiprimeCount, random);
    const std::vector<std::string> texts = AsTexts(numbers);
    std::vector<double> times;
    for (auto _ : state) {
        times = TimeEach(texts);
    }
    const auto slowest = std::max_element(times.begin(), times.end());
    state.counters["max_us"] = *slowest;
    state.counters["mean_us"]
        = std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size());
    state.SetLabel("slowest " + texts[static_cast<std::size_t>(slowest - times.begin())]);
}

// The scan from 41 to 1000 over a prime near 2^64, which no candidate divides, on one vector unit.
void BM_ScanOn(benchmark::State& state, std::int64_t target)
{
    hwy::SetSupportedTargetsForTest(target);
    for (auto _ : state) {
        benchmark::DoNotOptimize(FirstDividingCandidate(18446744073709551557u, 41.0, 1000.0));
    }
    state.SetLabel(DivisorScanTarget());
    hwy::SetSupportedTargetsForTest(0);
}

void BM_Calculate(benchmark::State& state, const std::string& input)
{
    FactorStore store;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Calculate(store, input));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

const std::string MegabyteOfDigits(1 << 20, '7');
// Blanks are read to the end, where any other junk would stop the reading at once.
const std::string MegabyteOfBlanks(1 << 20, ' ');
// Numbers beyond the longest the calculation takes, turned away by their length alone.
const std::string ExponentBeyondTheLimit("1e999999999");
const std::string OneDigitBeyondTheLimit = std::string("1").append(MaxWholeDigits, '0');
// A number below 2^64 whose reading is a part of its time.
const std::string PrimeNear2To64("18446744073709551557");

}  // namespace

BENCHMARK(BM_SlowestOfTwoPrimesOf32Bits)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Calculate, megabyte_of_digits, MegabyteOfDigits)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Calculate, megabyte_of_blanks, MegabyteOfBlanks)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Calculate, exponent_beyond_the_limit, ExponentBeyondTheLimit)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Calculate, one_digit_beyond_the_limit, OneDigitBeyondTheLimit)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Calculate, prime_near_2_to_64, PrimeNear2To64)->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(BM_LargeNumber, 2_64_plus_1, std::string("18446744073709551617"))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LargeNumber, 2_128_plus_1, std::string("340282366920938463463374607431768211457"))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LargeNumber, 2_256_plus_1,
    std::string("115792089237316195423570985008687907853269984665640564039457584007913129639937"))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    const bool avx512 = (hwy::SupportedTargets() & HWY_AVX3) != 0;
    for (const auto& [digits, count] : {std::pair{40, 3}, {50, 3}, {55, 3}, {60, 3}, {65, 3}, {70, 3},
             {75, 3}, {80, 1}, {90, 1}, {95, 1}, {100, 1}}) {
        for (const bool avx2 : {false, true}) {
            if (avx2 && !avx512) {
                continue;
            }
            const std::string name
                = "BM_BalancedSemiprimes/" + std::to_string(digits) + "_digits" + (avx2 ? "/AVX2" : "");
            benchmark::RegisterBenchmark(name.c_str(), BM_BalancedSemiprimes, digits, count, avx2)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (const LargeNumberClass& numberClass : LargeNumberClasses()) {
        for (const LargeClassRun& run : LargeClassRuns) {
            if (numberClass.name == run.name) {
                benchmark::RegisterBenchmark(("BM_LargeNumberClass/" + numberClass.name).c_str(),
                    BM_LargeNumberClass, numberClass, run)
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    for (const NumberClass& numberClass : NumberClasses()) {
        benchmark::RegisterBenchmark(
            ("BM_NumberClass/" + numberClass.name).c_str(), BM_NumberClass, numberClass)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    for (const std::int64_t target : DivisorScanTargets()) {
        benchmark::RegisterBenchmark(
            ("BM_ScanOn/" + std::string(hwy::TargetName(target))).c_str(), BM_ScanOn, target)
            ->Unit(benchmark::kNanosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
