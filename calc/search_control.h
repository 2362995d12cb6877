#pragma once

#include <cstdint>
#include <functional>
#include <stop_token>

namespace teilerwerk {

// The method a long search is running, for the progress line.
enum class SearchStep { TrialDivision, PerfectPower, PrimalityTest, Rho, Curves, Sieve, Matrix };

// What the search can still hope for on the part it is splitting.
enum class Outlook {
    // The methods for its length split it in the end.
    Splits,
    // It is too long for the sieve: only the curves are left, which find factors up to a length.
    BeyondSieve,
    // The sieve gave up on it: only the curves are left.
    SieveGaveUp,
};

// What a long search is doing: its method and how far the method has come. Fields that do not
// apply to the method stay 0.
struct SearchProgress {
    SearchStep step = SearchStep::TrialDivision;
    // Decimal digits of the part being split.
    int digits = 0;
    // The curves: the first stage's bound, the curves done at it and the curves planned for it, and
    // the digits of the factors that they find with fair odds.
    std::uint64_t curveBound = 0;
    std::uint64_t curvesDone = 0;
    std::uint64_t curvesPlanned = 0;
    int curveFactorDigits = 0;
    // The sieve: the share of the relations it needs that it has found, from 0 to 1, and its
    // estimate of the seconds left, negative while it has none.
    double relationShare = 0.0;
    double secondsLeft = -1.0;
    Outlook outlook = Outlook::Splits;
};

using ProgressReport = std::function<void(const SearchProgress&)>;

// What a caller gives a long search: a stop request, a place to report progress to, and the
// number of threads it may use. The search checks the stop request often enough to end within a
// tenth of a second once it is made, and reports about as often as it moves on, at most a few times
// a second. The report may come from any of the search's threads, one at a time.
class SearchControl {
public:
    SearchControl() = default;
    SearchControl(std::stop_token stop, ProgressReport report, unsigned threads);

    bool StopRequested() const { return stop_.stop_requested(); }
    const std::stop_token& StopToken() const { return stop_; }
    unsigned Threads() const { return threads_; }
    void Report(const SearchProgress& progress) const;

    // The same control for curves that find factors of up to factorDigits digits with fair odds, on
    // a part with the given outlook: its reports say so.
    SearchControl ForCurves(int factorDigits, Outlook outlook) const;

private:
    std::stop_token stop_;
    ProgressReport report_;
    unsigned threads_ = 1;
    int curveFactorDigits_ = 0;
    Outlook outlook_ = Outlook::Splits;
};

}  // namespace teilerwerk
