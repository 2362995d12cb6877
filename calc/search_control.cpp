#include "calc/search_control.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace teilerwerk {
namespace {

// The reports of several threads reach the caller one at a time.
std::mutex ReportMutex;

}  // namespace

SearchControl::SearchControl(std::stop_token stop, ProgressReport report, unsigned threads)
    : stop_(std::move(stop))
    , report_(std::move(report))
    , threads_(std::max(threads, 1u))
{
}

void SearchControl::Report(const SearchProgress& progress) const
{
    if (!report_) {
        return;
    }
    SearchProgress told = progress;
    if (told.step == SearchStep::Curves) {
        told.curveFactorDigits = curveFactorDigits_;
    }
    told.outlook = outlook_;
    const std::scoped_lock lock(ReportMutex);
    report_(told);
}

SearchControl SearchControl::ForCurves(int factorDigits, Outlook outlook) const
{
    SearchControl control = *this;
    control.curveFactorDigits_ = factorDigits;
    control.outlook_ = outlook;
    return control;
}

}  // namespace teilerwerk
