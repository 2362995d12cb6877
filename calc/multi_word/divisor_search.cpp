#include "calc/multi_word/divisor_search.h"

#include "calc/big/decimal_digits.h"
#include "calc/big/word_conversion.h"
#include "calc/multi_word/elliptic_curve_method.h"
#include "calc/multi_word/pollard_rho.h"
#include "calc/side_by_side.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <stop_token>
#include <vector>

namespace teilerwerk {
namespace {

using Clock = std::chrono::steady_clock;

// Rho's steps for the factors that trial division left, up to about 16 bits, as on two words.
constexpr std::uint64_t RhoCycle = std::uint64_t{1} << 8;

// From this first-stage bound on, a level's curves take a millisecond or more each, against tens of
// microseconds to start a thread: they run side by side on the threads the caller gives.
constexpr unsigned ThreadedFirstBound = 2000;

// Progress goes out a few times a second at most, whatever the pace of the curves.
constexpr Clock::duration ReportInterval = std::chrono::milliseconds(250);

// Progress reports of one search, from any of its threads, a few a second at most.
class Reporter {
public:
    Reporter(int digits, const SearchControl& control) : digits_(digits), control_(control) { }

    void Rho()
    {
        SearchProgress progress;
        progress.step = SearchStep::Rho;
        progress.digits = digits_;
        Report(progress, true);
    }

    void Curves(const MultiWordCurveLevel& level, std::uint64_t done)
    {
        SearchProgress progress;
        progress.step = SearchStep::Curves;
        progress.digits = digits_;
        progress.curveBound = level.firstBound;
        progress.curvesDone = done;
        progress.curvesPlanned = level.curves;
        Report(progress, false);
    }

private:
    void Report(const SearchProgress& progress, bool always)
    {
        const std::scoped_lock lock(mutex_);
        const Clock::time_point now = Clock::now();
        if (!always && now - lastReport_ < ReportInterval) {
            return;
        }
        lastReport_ = now;
        control_.Report(progress);
    }

    const int digits_;
    const SearchControl& control_;
    std::mutex mutex_;
    Clock::time_point lastReport_ = Clock::now();
};

// The curves of one level, numbered from firstCurve, on the caller's thread and, where the level
// is large enough, on as many more as control allows: the first divisor found stops the others,
// and so does the stop request.
template <std::size_t Words> class LevelRun {
public:
    LevelRun(const MultiWord<Words>& n, std::size_t level, std::uint64_t firstCurve,
        const SearchControl& control, Reporter& reporter)
        : n_(n)
        , level_(level)
        , bounds_(MultiWordCurveLevels()[level])
        , firstCurve_(firstCurve)
        , control_(control)
        , reporter_(reporter)
        , onStop_(control.StopToken(), [this] { done_.request_stop(); })
    {
    }

    std::optional<MultiWord<Words>> Run()
    {
        const unsigned threads = bounds_.firstBound >= ThreadedFirstBound ? control_.Threads() : 1;
        RunSideBySide(threads, done_, [this] { Work(); });
        return divisor_;
    }

private:
    void Work()
    {
        const std::stop_token stop = done_.get_token();
        for (std::uint64_t curve = next_++; curve < bounds_.curves && !stop.stop_requested();
             curve = next_++) {
            const std::optional<MultiWord<Words>> divisor
                = MultiWordCurveDivisor(n_, level_, firstCurve_ + curve, stop);
            if (divisor && !stop.stop_requested()) {
                Found(*divisor);
            }
            reporter_.Curves(bounds_, ++curvesDone_);
        }
    }

    void Found(const MultiWord<Words>& divisor)
    {
        const std::scoped_lock lock(mutex_);
        if (!divisor_) {
            divisor_ = divisor;
            done_.request_stop();
        }
    }

    const MultiWord<Words>& n_;
    const std::size_t level_;
    const MultiWordCurveLevel& bounds_;
    const std::uint64_t firstCurve_;
    const SearchControl& control_;
    Reporter& reporter_;
    std::atomic<std::uint64_t> next_ = 0;
    std::atomic<std::uint64_t> curvesDone_ = 0;
    std::stop_source done_;
    std::stop_callback<std::function<void()>> onStop_;
    std::mutex mutex_;
    std::optional<MultiWord<Words>> divisor_;
};

template <std::size_t Words>
std::optional<mpz_class> Search(
    const mpz_class& n, int factorDigitsAbove, int factorDigitsAtMost, const SearchControl& control)
{
    const MultiWord<Words> words = MultiWordFrom<Words>(n);
    Reporter reporter(DecimalDigits(n), control);
    if (factorDigitsAbove == 0) {
        reporter.Rho();
        if (const std::optional<MultiWord<Words>> divisor = MultiWordRhoDivisor(words, 1, RhoCycle)) {
            return LargeFromMultiWord(*divisor);
        }
    }
    const std::span<const MultiWordCurveLevel> levels = MultiWordCurveLevels();
    // Each curve has a number of its own, over all levels.
    std::uint64_t firstCurve = 0;
    for (std::size_t level = 0; level < levels.size() && levels[level].factorDigits <= factorDigitsAtMost;
         firstCurve += levels[level++].curves) {
        if (levels[level].factorDigits <= factorDigitsAbove) {
            continue;
        }
        if (control.StopRequested()) {
            return std::nullopt;
        }
        if (const std::optional<MultiWord<Words>> divisor
            = LevelRun<Words>(words, level, firstCurve, control, reporter).Run()) {
            return LargeFromMultiWord(*divisor);
        }
    }
    return std::nullopt;
}

int WordsFor(const mpz_class& n)
{
    return (static_cast<int>(mpz_sizeinbase(n.get_mpz_t(), 2)) + 4 + 63) / 64;
}

}  // namespace

bool FitsMultiWord(const mpz_class& n)
{
    return mpz_sgn(n.get_mpz_t()) > 0
        && static_cast<int>(mpz_sizeinbase(n.get_mpz_t(), 2)) <= MultiWordBitsLimit;
}

int MultiWordCurveDigits(const mpz_class&) { return 20; }

std::optional<mpz_class> FindMultiWordDivisor(
    const mpz_class& n, int factorDigitsAbove, int factorDigitsAtMost, const SearchControl& control)
{
    const int atMost = std::min(factorDigitsAtMost, MultiWordCurveDigits(n));
    switch (WordsFor(n)) {
    case 3:
        return Search<3>(n, factorDigitsAbove, atMost, control);
    case 4:
        return Search<4>(n, factorDigitsAbove, atMost, control);
    case 5:
        return Search<5>(n, factorDigitsAbove, atMost, control);
    default:
        return Search<6>(n, factorDigitsAbove, atMost, control);
    }
}

}  // namespace teilerwerk
