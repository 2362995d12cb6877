#include "calc/large_number_search.h"

#include "calc/big/decimal_digits.h"
#include "calc/big/elliptic_curves.h"
#include "calc/big/perfect_power.h"
#include "calc/big/probable_prime.h"
#include "calc/big/trial_division.h"
#include "calc/big/word_conversion.h"
#include "calc/double_word/divisor_search.h"
#include "calc/double_word/primality.h"
#include "calc/multi_word/divisor_search.h"
#include "calc/multi_word/elliptic_curve_method.h"
#include "calc/sieve/quadratic_sieve.h"
#include "calc/word/prime_split.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace teilerwerk {
namespace {

// Trial division of a large number ends here; the curves find larger factors faster.
constexpr std::uint32_t TrialBound = 1 << 12;

// The curves' depth for a search that ends only where a divisor is found or the search is stopped.
constexpr int Endless = std::numeric_limits<int>::max();

// From this length on the quadratic sieve splits a product of two primes of equal length faster than
// the two-word curves (measured: 5.9 against 4.8 ms at 30 digits, 7.5 against 17.5 ms at 32), and up
// to the other it takes hours at most; beyond it the curves go on until stopped.
constexpr int SieveFromDigits = 31;
constexpr int SieveUpToDigits = 100;

// The largest factors, in digits, that rho and the curves look for in a composite before the sieve
// takes it over, at a small share of the sieve's time (the two-word curves up to 12 digits take 1.4
// to 2.4 ms, those on three words up to 10 digits under 1 ms but up to 12 digits 4 ms, against 15
// ms of the sieve at 40 digits).
int CurveDigitsBeforeSieve(const mpz_class& part, int digits)
{
    if (FitsDoubleWord(part)) {
        return 12;
    }
    if (digits < 55) {
        return 10;
    }
    // A level pays where the sieve takes longer than the curves by more than the inverse of the odds
    // that they split the part: a quarter of the parts without a factor up to 15 digits have one of
    // 16 to 20, which the curves find with odds of about 0.63, so at least six times as long. The
    // curves up to 20 digits take 0.54 s at 65 digits against the sieve's 2.6 s on one thread.
    if (digits < 67) {
        return 15;
    }
    // A fifth of those without one up to 20 digits have one of 21 to 25, so at least eight times as
    // long; the curves up to 25 digits take 11 s at 80 digits against the sieve's 70 s.
    if (digits < 82) {
        return 20;
    }
    return digits < 95 ? 25 : 30;
}

// The bits of a factor of the given digits, for the levels of the two-word curves.
int BitsOfDigits(int digits)
{
    return digits >= LargestLeastFactorBits ? LargestLeastFactorBits : (digits * 3322 + 999) / 1000;
}

// A part of the number not yet split, and the digits of the factors up to which the curves have
// looked for one in it, or in the part it came from.
struct Part {
    mpz_class value;
    int curveDigitsDone = 0;
};

class LargeNumberSearch {
public:
    LargeNumberSearch(FactorStore& store, const SearchControl& control) : store_(store), control_(control) { }

    SearchEnd Run()
    {
        Announce(SearchStep::TrialDivision, store_.LargeNumber);
        for (const std::uint32_t prime : DividingPrimesBelow(store_.LargeNumber, TrialBound)) {
            DivideOut(store_, prime);
        }
        if (!IsLarge(store_)) {
            SplitWordLeft(store_, TrialBound);
            return SearchEnd::Complete;
        }
        pending_.push_back(Part{store_.LargeNumber});
        while (!pending_.empty()) {
            Part part = std::move(pending_.back());
            pending_.pop_back();
            if (!Split(std::move(part))) {
                return SearchEnd::Stopped;
            }
        }
        return SearchEnd::Complete;
    }

private:
    // Takes one step towards the primes of part, which has no prime factor below the trial bound:
    // records it as a prime, or puts its root or two of its factors back among the parts. False
    // where the stop request came first.
    bool Split(Part part)
    {
        if (FitsWord(part.value)) {
            for (const std::uint64_t prime : SplitIntoPrimes(WordFrom(part.value), TrialBound)) {
                Record(Factor(prime));
            }
            return true;
        }
        if (part.value < mpz_class(TrialBound) * TrialBound) {
            Record(part.value);
            return true;
        }
        Announce(SearchStep::PerfectPower, part.value);
        if (std::optional<Power> power = PerfectPower(part.value, TrialBound)) {
            pending_.push_back(Part{std::move(power->root), part.curveDigitsDone});
            return true;
        }
        Announce(SearchStep::PrimalityTest, part.value);
        const std::optional<bool> prime = FitsDoubleWord(part.value)
            ? IsProbablePrime(DoubleWordFrom(part.value))
            : IsProbablePrime(part.value, control_);
        if (!prime) {
            return false;
        }
        if (*prime) {
            Record(part.value);
            return true;
        }
        std::optional<mpz_class> divisor = FindDivisor(part);
        if (!divisor) {
            return false;
        }
        pending_.push_back(Part{part.value / *divisor, part.curveDigitsDone});
        pending_.push_back(Part{std::move(*divisor), part.curveDigitsDone});
        return true;
    }

    // A divisor of the composite part other than 1 and part: by rho and the curves up to the depth
    // where the sieve takes over, then by the sieve, and where it gives up, by the curves on until
    // one is found; outside the sieve's lengths by the curves alone. None where the stop request
    // comes first.
    std::optional<mpz_class> FindDivisor(Part& part)
    {
        const int digits = DecimalDigits(part.value);
        if (digits > SieveUpToDigits) {
            return Curves(part, Endless, Outlook::BeyondSieve);
        }
        if (digits < SieveFromDigits) {
            return Curves(part, Endless, Outlook::Splits);
        }
        if (std::optional<mpz_class> divisor
            = Curves(part, CurveDigitsBeforeSieve(part.value, digits), Outlook::Splits)) {
            return divisor;
        }
        if (control_.StopRequested()) {
            return std::nullopt;
        }
        Announce(SearchStep::Sieve, part.value);
        if (std::optional<mpz_class> divisor = QuadraticSieveDivisor(part.value, control_)) {
            return divisor;
        }
        if (control_.StopRequested()) {
            return std::nullopt;
        }
        return Curves(part, Endless, Outlook::SieveGaveUp);
    }

    // A divisor by rho, where the curves have not looked yet, and by the curves for the factors
    // above the digits they have looked up to so far, up to factorDigitsAtMost digits, level by
    // level: on two machine words below 2^128, on more words at the levels where they are faster,
    // on GMP-ECM's otherwise. Each level done without a divisor counts as done for the part.
    std::optional<mpz_class> Curves(Part& part, int factorDigitsAtMost, Outlook outlook)
    {
        if (FitsDoubleWord(part.value)) {
            // The last level always runs: a part below 2^128 has a factor below 2^64, which the
            // curves before found only with fair odds.
            const int bitsDone = std::min(BitsOfDigits(part.curveDigitsDone), LargestLeastFactorBits - 1);
            const std::optional<DoubleWord> divisor = FindDoubleWordDivisor(
                DoubleWordFrom(part.value), bitsDone, BitsOfDigits(factorDigitsAtMost), control_);
            if (divisor) {
                return LargeFromDoubleWord(*divisor);
            }
            part.curveDigitsDone = std::max(part.curveDigitsDone, std::min(factorDigitsAtMost, 19));
            return std::nullopt;
        }
        if (FitsMultiWord(part.value)) {
            const int multiWordAtMost = std::min(factorDigitsAtMost, MultiWordCurveDigits(part.value));
            for (const MultiWordCurveLevel& level : MultiWordCurveLevels()) {
                if (level.factorDigits <= part.curveDigitsDone || level.factorDigits > multiWordAtMost) {
                    continue;
                }
                if (control_.StopRequested()) {
                    return std::nullopt;
                }
                if (std::optional<mpz_class> divisor = FindMultiWordDivisor(part.value, part.curveDigitsDone,
                        level.factorDigits, control_.ForCurves(level.factorDigits, outlook))) {
                    return divisor;
                }
                part.curveDigitsDone = level.factorDigits;
            }
        }
        return GmpEcmCurves(part, factorDigitsAtMost, outlook);
    }

    // GMP-ECM's levels for the factors above the digits done up to factorDigitsAtMost digits;
    // endless, its last level over and over.
    std::optional<mpz_class> GmpEcmCurves(Part& part, int factorDigitsAtMost, Outlook outlook)
    {
        for (const CurveLevel& level : CurveLevels) {
            if (control_.StopRequested() || level.digits > factorDigitsAtMost) {
                return std::nullopt;
            }
            if (level.digits <= part.curveDigitsDone) {
                continue;
            }
            if (std::optional<mpz_class> divisor = CurvesDivisor(
                    part.value, level, 0, level.curves, control_.ForCurves(level.digits, outlook))) {
                return divisor;
            }
            part.curveDigitsDone = level.digits;
        }
        const CurveLevel& last = CurveLevels.back();
        const SearchControl lastControl = control_.ForCurves(last.digits, outlook);
        for (std::uint64_t first = last.curves; !control_.StopRequested(); first += last.curves) {
            if (std::optional<mpz_class> divisor
                = CurvesDivisor(part.value, last, first, last.curves, lastControl)) {
                return divisor;
            }
        }
        return std::nullopt;
    }

    // A prime found goes into the store and out of every part. Alone, as the whole number, it
    // stays where it is, so that the answer says the number is a prime.
    void Record(const Factor& prime)
    {
        const mpz_class value = Value(prime);
        if (store_.FactorCount == 0 && IsLarge(store_) && store_.LargeNumber == value) {
            return;
        }
        DivideOutInOrder(store_, prime);
        for (Part& part : pending_) {
            while (mpz_divisible_p(part.value.get_mpz_t(), value.get_mpz_t()) != 0) {
                mpz_divexact(part.value.get_mpz_t(), part.value.get_mpz_t(), value.get_mpz_t());
            }
        }
        std::erase_if(pending_, [](const Part& part) { return part.value == 1; });
    }

    void Record(const mpz_class& prime)
    {
        if (FitsWord(prime)) {
            Record(Factor(WordFrom(prime)));
        } else {
            Record(Factor(prime));
        }
    }

    static mpz_class Value(const Factor& factor)
    {
        if (const auto* word = std::get_if<std::uint64_t>(&factor)) {
            return LargeFrom(*word);
        }
        return std::get<mpz_class>(factor);
    }

    void Announce(SearchStep step, const mpz_class& part) const
    {
        SearchProgress progress;
        progress.step = step;
        progress.digits = DecimalDigits(part);
        control_.Report(progress);
    }

    FactorStore& store_;
    const SearchControl& control_;
    // The parts not yet split, whose product is what is left of the number but for prime factors
    // that more than one of them share.
    std::vector<Part> pending_;
};

}  // namespace

SearchEnd SearchLargeNumber(FactorStore& store, const SearchControl& control)
{
    return LargeNumberSearch(store, control).Run();
}

}  // namespace teilerwerk
