// Long calculations: how soon a stop ends them, by method and length, and the peak memory of one
// that runs for minutes, the curves' processes included.
//
// The stop latencies: each number's calculation, on both threads, is stopped after each of several
// times, and the time from the request to the answer is taken. The peak memory: each number's
// calculation runs for TEILERWERK_BENCH_SECONDS (60 unless set) and is then stopped; the memory is
// the proportional set size of this process and its children together, sampled ten times a second.
#include "calc/calculate.h"
#include "tests/calc/large_number_classes.h"

#include <dirent.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace teilerwerk;
using Clock = std::chrono::steady_clock;

constexpr unsigned Threads = 2;

mpz_class SeededPrime(int digits, unsigned long seed)
{
    Random random(seed);
    return RandomPrimeOfDigits(digits, random);
}

mpz_class ProductOfTwoPrimes(int digits)
{
    return SeededPrime(digits / 2, 1000 + static_cast<unsigned long>(digits))
        * SeededPrime(digits - digits / 2, 2000 + static_cast<unsigned long>(digits));
}

// A composite of 10,000 digits with no factor below 10^96: two Mersenne primes and a prime of 96
// digits.
mpz_class TenThousandDigits() { return MersenneNumber(9689) * MersenneNumber(23209) * SeededPrime(96, 3); }

// A composite of 1,000 digits whose factors are two Mersenne primes and a prime of 31 digits.
mpz_class ThousandDigits() { return MersenneNumber(2203) * MersenneNumber(1279) * SeededPrime(31, 4); }

// The proportional set sizes of the process and its children, in bytes: the pages they share count
// once in all.
double ProportionalSetSize(pid_t pid)
{
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        if (line.rfind("Pss:", 0) == 0) {
            return std::stod(line.substr(4)) * 1024.0;
        }
    }
    return 0.0;
}

double MemoryWithChildren()
{
    double total = ProportionalSetSize(getpid());
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) {
        return total;
    }
    while (const dirent* task = readdir(tasks)) {
        std::ifstream children(std::string("/proc/self/task/") + task->d_name + "/children");
        pid_t child = 0;
        while (children >> child) {
            total += ProportionalSetSize(child);
        }
    }
    closedir(tasks);
    return total;
}

// The answer of a calculation stopped after the time given, and how long the stop took.
struct Stopped {
    std::string text;
    double milliseconds;
};

Stopped StopAfter(
    const std::string& input, Clock::duration after, const std::function<void()>& meanwhile = {})
{
    std::stop_source stop;
    const SearchControl control(stop.get_token(), nullptr, Threads);
    FactorStore store;
    std::future<std::string> answer
        = std::async(std::launch::async, [&] { return Calculate(store, input, control); });
    const Clock::time_point until = Clock::now() + after;
    for (Clock::time_point now = Clock::now(); now < until; now = Clock::now()) {
        if (answer.wait_for(std::min<Clock::duration>(until - now, std::chrono::milliseconds(100)))
            == std::future_status::ready) {
            break;
        }
        if (meanwhile) {
            meanwhile();
        }
    }
    const Clock::time_point asked = Clock::now();
    stop.request_stop();
    std::string text = answer.get();
    return {std::move(text), std::chrono::duration<double, std::milli>(Clock::now() - asked).count()};
}

// The latencies of stops after each of the times, in seconds: the greatest and the median.
void BM_StopLatency(benchmark::State& state, const mpz_class& n, std::vector<double> stopAfter)
{
    const std::string input = n.get_str();
    std::vector<double> latencies;
    for (auto _ : state) {
        for (const double seconds : stopAfter) {
            const Stopped stopped = StopAfter(
                input, std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
            if (stopped.text.rfind("Rechnung abgebrochen.", 0) != 0) {
                state.SkipWithError("the calculation ended before its stop");
                return;
            }
            latencies.push_back(stopped.milliseconds);
        }
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["max_ms"] = latencies.back();
    state.counters["median_ms"] = latencies[latencies.size() / 2];
}

double BenchSeconds()
{
    const char* setting = std::getenv("TEILERWERK_BENCH_SECONDS");
    return setting != nullptr ? std::atof(setting) : 60.0;
}

// The peak memory while the calculation runs for the bench's seconds, and at its first and last
// tenth, to show whether it grows with the time.
void BM_PeakMemory(benchmark::State& state, const mpz_class& n)
{
    const std::string input = n.get_str();
    const double seconds = BenchSeconds();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        double peak = 0.0;
        double firstTenth = 0.0;
        double lastTenth = 0.0;
        StopAfter(
            input, std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)), [&] {
                const double memory = MemoryWithChildren();
                const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
                peak = std::max(peak, memory);
                if (elapsed < seconds / 10) {
                    firstTenth = std::max(firstTenth, memory);
                } else if (elapsed > seconds * 0.9) {
                    lastTenth = std::max(lastTenth, memory);
                }
            });
        state.counters["peak_MB"] = peak / 1e6;
        state.counters["first_tenth_MB"] = firstTenth / 1e6;
        state.counters["last_tenth_MB"] = lastTenth / 1e6;
        state.counters["seconds"] = seconds;
    }
}

}  // namespace

// The sieve, from its first polynomials to minutes in.
BENCHMARK_CAPTURE(BM_StopLatency, sieve_50_digits, ProductOfTwoPrimes(50), {0.01, 0.025, 0.04})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopLatency, sieve_70_digits, ProductOfTwoPrimes(70), {0.5, 1, 2, 3, 4})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopLatency, sieve_95_digits, ProductOfTwoPrimes(95), {1, 5, 15, 30, 60})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// The curves on several words, then GMP-ECM's, beyond the sieve.
BENCHMARK_CAPTURE(BM_StopLatency, curves_110_digits, ProductOfTwoPrimes(110), {0.2, 1, 3, 10, 30})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopLatency, curves_150_digits, ProductOfTwoPrimes(150), {0.2, 1, 3, 10, 30})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopLatency, curves_200_digits, ProductOfTwoPrimes(200), {0.2, 1, 3, 10, 30})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StopLatency, curves_1000_digits, ThousandDigits(), {0.2, 1, 3, 10, 30})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// Trial division, the test for a power and the primality test take the first seconds.
BENCHMARK_CAPTURE(
    BM_StopLatency, tests_and_curves_10000_digits, TenThousandDigits(), {0.05, 0.5, 2, 5, 10, 30})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_PeakMemory, sieve_95_digits, ProductOfTwoPrimes(95))
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PeakMemory, curves_150_digits, ProductOfTwoPrimes(150))
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PeakMemory, curves_200_digits, ProductOfTwoPrimes(200))
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PeakMemory, composite_10000_digits, TenThousandDigits())
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
