#include "calc/sieve/quadratic_sieve.h"

#include "calc/big/decimal_digits.h"
#include "calc/side_by_side.h"
#include "calc/sieve/factor_base.h"
#include "calc/sieve/flat_index.h"
#include "calc/sieve/gf2_filter.h"
#include "calc/sieve/gf2_solver.h"
#include "calc/sieve/large_prime_graph.h"
#include "calc/sieve/multiplier.h"
#include "calc/sieve/polynomial_family.h"
#include "calc/sieve/polynomial_sieve.h"
#include "calc/sieve/relation_store.h"
#include "calc/sieve/square_root.h"
#include "calc/sieve/time_left.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace teilerwerk {
namespace {

// The matrix gets this many more columns than rows, for enough dependencies after filtering.
constexpr std::uint32_t ExtraRelations = 96;

// The matrix is first tried at this share of the factor base's size: the primes that no relation
// holds, or only one, need no relations of their own. It spared 3 to 4 per cent of the polynomial
// families from 60 to 75 digits, 1 per cent at 80 and half that at 90, where cycles hold most primes.
constexpr double FirstTryShare = 0.95;

// A round whose dependencies give no divisor is followed by one with more relations, at most this
// many times.
constexpr int Rounds = 4;

// Each attempt after a failed one takes a factor base larger by this share of the first, and the
// next multiplier.
constexpr double FactorBaseGrowth = 0.3;
constexpr int Attempts = 3;

// The stop request is looked at after this many columns, a millisecond's work or less.
constexpr std::size_t ColumnsBetweenLooks = 4096;

constexpr auto ReportInterval = std::chrono::seconds(1);

double Log2(const mpz_class& x)
{
    long exponent = 0;
    const double mantissa = mpz_get_d_2exp(&exponent, x.get_mpz_t());
    return std::log2(mantissa) + static_cast<double>(exponent);
}

SieveSetup SetupFor(const FactorBase& factorBase, const SieveParameters& parameters)
{
    const auto largestPrime = static_cast<std::uint64_t>(factorBase.LargestPrime());
    SieveSetup setup{};
    setup.blocks = parameters.blocks;
    setup.largePrimeBound = largestPrime * parameters.largePrimeMultiplier;
    setup.doubleLargePrimeBound
        = parameters.doubleLargePrimes ? setup.largePrimeBound * setup.largePrimeBound / 16 : 0;
    const double halfInterval = static_cast<double>(parameters.blocks) * PolynomialSieve::BlockSize / 2;
    // The polynomials' values reach about M sqrt(k n / 2), half that where doubled.
    const double largestValue = std::log2(halfInterval) + 0.5 * (Log2(factorBase.kn) - 1.0)
        - (DoubledPolynomials(factorBase.kn) ? 1.0 : 0.0);
    const double cofactor = std::log2(static_cast<double>(
        parameters.doubleLargePrimes ? setup.doubleLargePrimeBound : setup.largePrimeBound));
    const double threshold = largestValue - cofactor - parameters.thresholdSlack;
    setup.threshold = static_cast<std::uint8_t>(std::clamp(threshold, 8.0, 250.0));
    return setup;
}

bool StopDue(std::size_t step, const SearchControl& control)
{
    return step % ColumnsBetweenLooks == ColumnsBetweenLooks - 1 && control.StopRequested();
}

// How gathering relations ended.
enum class GatherEnd { Enough, Stopped, NoNewFamilies };

// What the relations gathered gave: a divisor, or how many more columns their matrix needs; neither
// where its dependencies gave only 1 and n or the stop request came first.
struct SolveOutcome {
    std::optional<mpz_class> divisor;
    std::size_t missingColumns = 0;
};

// The sieve of one number with one set of parameters: families of polynomials on every thread, their
// relations gathered in the families' order, so that the relations are the same for any number of
// threads.
class SieveRun {
public:
    SieveRun(const mpz_class& n, const FactorBase& factorBase, const SieveParameters& parameters,
        const SearchControl& control)
        : n_(n)
        , factorBase_(factorBase)
        , setup_(SetupFor(factorBase, parameters))
        , chooser_(factorBase, parameters.blocks * PolynomialSieve::BlockSize / 2)
        , control_(control)
        , digits_(DecimalDigits(n))
        , started_(std::chrono::steady_clock::now())
        , sure_(factorBase.Size() + ExtraRelations)
    {
    }

    // Relations beyond the factor base's size give dependencies for certain.
    std::size_t Sure() const { return sure_; }

    // Sieves until the full relations and cycles number needed.
    GatherEnd Gather(std::size_t needed)
    {
        if (std::max(needed, sure_) != std::max(needed_, sure_)) {
            timeLeft_.Restart();
        }
        needed_ = needed;
        if (Found() >= needed_) {
            return GatherEnd::Enough;
        }
        std::stop_source done;
        const std::stop_callback onStop(control_.StopToken(), [&done] { done.request_stop(); });
        done_ = &done;
        nextFamily_ = merged_;
        pending_.clear();
        Report(SearchStep::Sieve, Share());
        lastReport_ = std::chrono::steady_clock::now();
        RunSideBySide(control_.Threads(), done, [this] { Work(); });
        done_ = nullptr;
        if (Found() >= needed_) {
            return GatherEnd::Enough;
        }
        return outOfFamilies_ && !control_.StopRequested() ? GatherEnd::NoNewFamilies : GatherEnd::Stopped;
    }

    // A divisor from the dependencies of the relations gathered, or the columns their matrix lacks.
    SolveOutcome Solve()
    {
        std::optional<std::vector<std::vector<std::uint32_t>>> cycles = graph_.Cycles(control_.StopToken());
        if (!cycles) {
            return {};
        }
        std::vector<std::vector<std::uint32_t>> columns;
        for (const std::uint32_t relation : fulls_) {
            columns.push_back({relation});
        }
        std::move(cycles->begin(), cycles->end(), std::back_inserter(columns));
        cycles.reset();
        // The relations stay packed in their store: each is unpacked where it is read.
        SparseMatrix matrix{factorBase_.Size(), {}};
        for (std::size_t column = 0; column < columns.size(); ++column) {
            if (StopDue(column, control_)) {
                return {};
            }
            matrix.columns.push_back(OddRows(columns[column]));
        }
        // Short of the sure count, the matrix may lack columns, and waits for more relations.
        if (Found() < sure_) {
            const std::optional<std::uint32_t> missing = MissingColumns(matrix, control_.StopToken());
            if (!missing || *missing > 0) {
                return SolveOutcome{std::nullopt, missing.value_or(0)};
            }
        }
        Report(SearchStep::Matrix, 1.0);
        const auto dependencies = NullSpace(matrix, control_.StopToken());
        if (!dependencies) {
            return {};
        }
        matrix = {};
        for (const std::vector<std::uint32_t>& dependency : *dependencies) {
            if (control_.StopRequested()) {
                return {};
            }
            std::vector<Relation> relations;
            for (const std::uint32_t column : dependency) {
                for (const std::uint32_t relation : columns[column]) {
                    relations.push_back(relations_.Get(relation));
                }
            }
            std::vector<const Relation*> square;
            for (const Relation& relation : relations) {
                square.push_back(&relation);
            }
            if (std::optional<mpz_class> divisor
                = DivisorFromSquare(n_, factorBase_.primes, square, control_.StopToken())) {
                return SolveOutcome{std::move(divisor), 0};
            }
        }
        return {};
    }

    std::size_t Found() const { return fulls_.size() + graph_.CycleCount(); }

private:
    void Work()
    {
        PolynomialSieve sieve(factorBase_, setup_);
        const std::stop_token stop = done_->get_token();
        while (!stop.stop_requested()) {
            const PolynomialFamily* family = nullptr;
            std::size_t index = 0;
            {
                const std::scoped_lock lock(mutex_);
                index = nextFamily_++;
                family = FamilyAt(index);
            }
            if (family == nullptr) {
                return;
            }
            RelationStore found;
            if (!sieve.SieveFamily(*family, found, stop)) {
                return;
            }
            const std::scoped_lock lock(mutex_);
            pending_.emplace(index, std::move(found));
            MergeInOrder();
        }
    }

    // The family at index, chosen where it is new; none once the chooser has no new one, which ends
    // the gathering.
    const PolynomialFamily* FamilyAt(std::size_t index)
    {
        while (firstFamily_ + families_.size() <= index) {
            std::optional<PolynomialFamily> next = chooser_.Next();
            if (!next) {
                outOfFamilies_ = true;
                done_->request_stop();
                return nullptr;
            }
            families_.push_back(std::move(*next));
        }
        return &families_[index - firstFamily_];
    }

    void MergeInOrder()
    {
        for (auto next = pending_.find(merged_); next != pending_.end() && Found() < needed_;
             next = pending_.find(merged_)) {
            Absorb(next->second);
            pending_.erase(next);
            ++merged_;
        }
        // No round sieves a merged family again: its polynomials would give its relations again.
        while (firstFamily_ < merged_ && !families_.empty()) {
            families_.pop_front();
            ++firstFamily_;
        }
        if (Found() >= needed_) {
            done_->request_stop();
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - lastReport_ >= ReportInterval) {
            lastReport_ = now;
            Report(SearchStep::Sieve, Share());
        }
    }

    // Keeps the relations of one family, but those found before: different polynomials may meet
    // the same root, whose relation would count twice and give only trivial dependencies.
    void Absorb(const RelationStore& found)
    {
        for (std::size_t index = 0; index < found.Size(); ++index) {
            if (!roots_.Insert(found.RootFingerprint(index), 0).second) {
                continue;
            }
            const auto relation = static_cast<std::uint32_t>(relations_.Size());
            relations_.Add(found, index);
            switch (found.LargePrimeCount(index)) {
            case 0:
                fulls_.push_back(relation);
                break;
            case 1:
                graph_.Add(1, found.LargePrime(index, 0), relation);
                break;
            default:
                graph_.Add(found.LargePrime(index, 0), found.LargePrime(index, 1), relation);
                break;
            }
        }
    }

    // The rows of the factor base entries that appear an odd number of times in the column's relations.
    std::vector<std::uint32_t> OddRows(const std::vector<std::uint32_t>& column) const
    {
        std::vector<std::uint32_t> factors;
        for (const std::uint32_t relation : column) {
            const std::vector<std::uint32_t> more = relations_.Get(relation).factors;
            factors.insert(factors.end(), more.begin(), more.end());
        }
        std::sort(factors.begin(), factors.end());
        std::vector<std::uint32_t> rows;
        for (std::size_t i = 0; i < factors.size();) {
            std::size_t j = i;
            while (j < factors.size() && factors[j] == factors[i]) {
                ++j;
            }
            if ((j - i) % 2 == 1) {
                rows.push_back(factors[i]);
            }
            i = j;
        }
        return rows;
    }

    // The share of the relations gathered, of those needed for certain or, in later rounds, of more.
    double Share() const
    {
        return std::min(1.0, static_cast<double>(Found()) / static_cast<double>(std::max(needed_, sure_)));
    }

    void Report(SearchStep step, double share)
    {
        SearchProgress progress;
        progress.step = step;
        progress.digits = digits_;
        progress.relationShare = share;
        const double elapsed
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        if (step == SearchStep::Sieve) {
            progress.secondsLeft = timeLeft_.Estimate(elapsed, share);
        }
        control_.Report(progress);
    }

    const mpz_class& n_;
    const FactorBase& factorBase_;
    const SieveSetup setup_;
    FamilyChooser chooser_;
    const SearchControl& control_;
    const int digits_;
    const std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point lastReport_;
    TimeLeft timeLeft_;
    const std::size_t sure_;

    std::mutex mutex_;
    std::stop_source* done_ = nullptr;
    std::size_t needed_ = 0;
    // The families in the order they were chosen, from the one numbered firstFamily_ on; those from
    // merged_ on are not gathered yet.
    std::deque<PolynomialFamily> families_;
    std::size_t firstFamily_ = 0;
    std::size_t nextFamily_ = 0;
    std::size_t merged_ = 0;
    bool outOfFamilies_ = false;
    std::map<std::size_t, RelationStore> pending_;

    RelationStore relations_;
    FlatIndex roots_;
    std::vector<std::uint32_t> fulls_;
    LargePrimeGraph graph_;
};

// One attempt with one set of parameters and the multiplier of the given rank.
std::optional<mpz_class> Attempt(const mpz_class& n, const SieveParameters& parameters,
    std::size_t multiplierRank, const SearchControl& control)
{
    const std::uint32_t multiplier = KnuthSchroeppelMultiplier(n, multiplierRank);
    const mpz_class shared = gcd(n, mpz_class(multiplier));
    if (shared != 1 && shared != n) {
        return shared;
    }
    const FactorBaseOrDivisor built = BuildFactorBase(n, multiplier, parameters.factorBaseSize);
    if (built.divisor) {
        return mpz_class(*built.divisor);
    }
    SieveRun run(n, built.factorBase, parameters, control);
    std::size_t needed
        = static_cast<std::size_t>(FirstTryShare * static_cast<double>(built.factorBase.Size()))
        + ExtraRelations;
    for (int round = 0; round < Rounds;) {
        if (run.Gather(needed) != GatherEnd::Enough) {
            return std::nullopt;
        }
        SolveOutcome outcome = run.Solve();
        if (outcome.divisor) {
            return outcome.divisor;
        }
        if (control.StopRequested()) {
            return std::nullopt;
        }
        // A matrix short of columns waits for more relations, which spends no round.
        if (outcome.missingColumns > 0) {
            needed = std::min(
                run.Sure(), run.Found() + std::max<std::size_t>(outcome.missingColumns, ExtraRelations));
            continue;
        }
        ++round;
        needed = run.Found() + std::max<std::size_t>(ExtraRelations, needed / 20);
    }
    return std::nullopt;
}

}  // namespace

std::vector<SieveParameters> SieveAttempts(int digits)
{
    const SieveParameters first = ParametersFor(digits);
    std::vector<SieveParameters> attempts;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        SieveParameters parameters = first;
        parameters.factorBaseSize = static_cast<std::uint32_t>(
            std::lround(first.factorBaseSize * (1.0 + FactorBaseGrowth * attempt)));
        attempts.push_back(parameters);
    }
    return attempts;
}

std::optional<mpz_class> QuadraticSieveDivisor(const mpz_class& n, const SearchControl& control)
{
    return QuadraticSieveDivisor(n, control, SieveAttempts(DecimalDigits(n)));
}

std::optional<mpz_class> QuadraticSieveDivisor(
    const mpz_class& n, const SearchControl& control, const std::vector<SieveParameters>& attempts)
{
    if (mpz_even_p(n.get_mpz_t()) != 0) {
        return mpz_class(2);
    }
    for (std::size_t attempt = 0; attempt < attempts.size() && !control.StopRequested(); ++attempt) {
        if (std::optional<mpz_class> divisor = Attempt(n, attempts[attempt], attempt, control)) {
            return divisor;
        }
    }
    return std::nullopt;
}

}  // namespace teilerwerk
