#include "calc/big/elliptic_curves.h"

#include "calc/big/curve_process.h"
#include "calc/big/decimal_digits.h"
#include "calc/calculation_fault.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <vector>

namespace teilerwerk {
namespace {

using Clock = std::chrono::steady_clock;

// Stage 2's memory for all processes together, and for each at least as much as GMP-ECM asks to
// work well; beyond that many processes, more curves side by side would take more memory than that.
constexpr double StageTwoMemory = 48e6;
constexpr double StageTwoMemoryEach = 12e6;
constexpr unsigned MostProcesses = static_cast<unsigned>(StageTwoMemory / StageTwoMemoryEach);

// How long to wait for the processes' word before looking at the stop request again.
constexpr int PollMilliseconds = 10;

// Progress goes out a few times a second at most, whatever the pace of the curves.
constexpr Clock::duration ReportInterval = std::chrono::milliseconds(250);

unsigned ProcessesFor(const SearchControl& control, std::uint64_t count)
{
    return static_cast<unsigned>(std::min<std::uint64_t>({control.Threads(), MostProcesses, count}));
}

class CurveRun {
public:
    CurveRun(const mpz_class& n, const CurveLevel& level, std::uint64_t firstCurve, std::uint64_t count,
        const SearchControl& control)
        : n_(n)
        , level_(level)
        , end_(firstCurve + count)
        , control_(control)
        , digits_(DecimalDigits(n))
    {
    }

    std::optional<mpz_class> Run(std::uint64_t firstCurve, const CurveSettings& settings, unsigned processes)
    {
        for (unsigned process = 0; process < processes; ++process) {
            processes_.push_back(
                std::make_unique<CurveProcess>(n_, level_, settings, firstCurve + process, processes, end_));
        }
        done_ = firstCurve;
        Report();
        while (!control_.StopRequested()) {
            // An array of fixed size, so that a fortified poll checks the count against it.
            std::array<pollfd, MostProcesses> waiting{};
            nfds_t count = 0;
            for (const auto& process : processes_) {
                if (!process->Ended()) {
                    waiting[count++] = pollfd{process->Pipe(), POLLIN, 0};
                }
            }
            if (count == 0) {
                return std::nullopt;
            }
            poll(waiting.data(), count, PollMilliseconds);
            for (const auto& process : processes_) {
                for (CurveEvent& event : process->Read()) {
                    if (std::optional<mpz_class> divisor = Take(event)) {
                        return divisor;
                    }
                }
            }
            ReportWhenDue();
        }
        return std::nullopt;
    }

private:
    // The divisor an event brings, if any; throws for a fault.
    std::optional<mpz_class> Take(CurveEvent& event)
    {
        switch (event.kind) {
        case CurveEvent::Kind::Nothing:
            ++done_;
            return std::nullopt;
        case CurveEvent::Kind::Factor:
            ++done_;
            if (event.factor > 1 && event.factor < n_
                && mpz_divisible_p(n_.get_mpz_t(), event.factor.get_mpz_t()) != 0) {
                return std::move(event.factor);
            }
            return std::nullopt;
        case CurveEvent::Kind::Finished:
            return std::nullopt;
        case CurveEvent::Kind::LibraryError:
            throw CalculationFault(Fault::CurveLibrary);
        case CurveEvent::Kind::OutOfMemory:
            throw CalculationFault(Fault::OutOfMemory);
        case CurveEvent::Kind::Died:
            throw CalculationFault(Fault::CurveProcess);
        }
        return std::nullopt;
    }

    void ReportWhenDue()
    {
        if (Clock::now() - lastReport_ >= ReportInterval) {
            Report();
        }
    }

    void Report()
    {
        lastReport_ = Clock::now();
        SearchProgress progress;
        progress.step = SearchStep::Curves;
        progress.digits = digits_;
        progress.curveBound = static_cast<std::uint64_t>(level_.firstStageBound);
        progress.curvesDone = done_;
        progress.curvesPlanned = end_;
        control_.Report(progress);
    }

    const mpz_class& n_;
    const CurveLevel& level_;
    const std::uint64_t end_;
    const SearchControl& control_;
    const int digits_;
    std::vector<std::unique_ptr<CurveProcess>> processes_;
    std::uint64_t done_ = 0;
    Clock::time_point lastReport_;
};

}  // namespace

std::optional<mpz_class> CurvesDivisor(const mpz_class& n, const CurveLevel& level, std::uint64_t firstCurve,
    std::uint64_t count, const SearchControl& control)
{
    const unsigned processes = ProcessesFor(control, count);
    return CurvesDivisor(n, level, firstCurve, count, control,
        CurveSettingsFor(n, level, StageTwoMemory / std::max(processes, 1u)));
}

std::optional<mpz_class> CurvesDivisor(const mpz_class& n, const CurveLevel& level, std::uint64_t firstCurve,
    std::uint64_t count, const SearchControl& control, const CurveSettings& settings)
{
    if (count == 0 || control.StopRequested()) {
        return std::nullopt;
    }
    return CurveRun(n, level, firstCurve, count, control)
        .Run(firstCurve, settings, ProcessesFor(control, count));
}

}  // namespace teilerwerk
