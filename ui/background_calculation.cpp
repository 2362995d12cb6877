#include "ui/background_calculation.h"

#include "calc/result_text.h"

#include <utility>

namespace teilerwerk {

BackgroundCalculation::BackgroundCalculation(
    const Calculation& calculation, std::string input, unsigned threads, std::function<void()> finished)
    : thread_([this, calculation, input = std::move(input), threads, finished = std::move(finished)](
                  std::stop_token stop) { Run(std::move(stop), calculation, input, threads, finished); })
{
}

BackgroundCalculation::~BackgroundCalculation()
{
    thread_.request_stop();
    thread_.join();
}

void BackgroundCalculation::Stop() { thread_.request_stop(); }

std::optional<SearchProgress> BackgroundCalculation::Progress() const
{
    const std::unique_lock lock(mutex_, std::try_to_lock);
    return lock.owns_lock() ? progress_ : std::nullopt;
}

std::optional<std::string> BackgroundCalculation::Result() const
{
    const std::scoped_lock lock(mutex_);
    return result_;
}

void BackgroundCalculation::Run(std::stop_token stop, const Calculation& calculation,
    const std::string& input, unsigned threads, const std::function<void()>& finished)
{
    const SearchControl control(
        std::move(stop), [this](const SearchProgress& progress) { Keep(progress); }, threads);
    std::string result;
    try {
        result = calculation(store_, input, control);
    } catch (...) {
        // The calculation contains its own faults; this is the last guard, so that the window always
        // gets an answer.
        result = UnexpectedFaultText;
    }
    {
        const std::scoped_lock lock(mutex_);
        result_ = std::move(result);
    }
    finished();
}

void BackgroundCalculation::Keep(const SearchProgress& progress)
{
    const std::scoped_lock lock(mutex_);
    progress_ = progress;
}

}  // namespace teilerwerk
