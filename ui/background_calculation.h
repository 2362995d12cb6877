#pragma once

#include "calc/factor_store.h"
#include "calc/search_control.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace teilerwerk {

// What a calculation runs: the text for the result box from the store, the input and the control.
using Calculation = std::function<std::string(FactorStore&, std::string_view, const SearchControl&)>;

// One calculation on a thread of its own, with a store of its own, so that the window stays free
// while it runs. Its latest progress report and, once it ends, its result wait here for the window
// to take them; everything that crosses from its thread does so here, under a lock that the thread
// holds only to hand them over.
class BackgroundCalculation {
public:
    // Starts the calculation of input at once; finished is called on the calculation's thread, as
    // the last thing it does, once the result is there: the stopped text after a stop, and a text
    // that says what went wrong should anything escape the calculation.
    BackgroundCalculation(
        const Calculation& calculation, std::string input, unsigned threads, std::function<void()> finished);
    // Stops the calculation and waits for its thread, which takes at most a tenth of a second, and
    // no time at all once finished has been called.
    ~BackgroundCalculation();

    BackgroundCalculation(const BackgroundCalculation&) = delete;
    BackgroundCalculation& operator=(const BackgroundCalculation&) = delete;

    // Asks the calculation to stop; its result is then the stopped text, unless it was complete.
    void Stop();

    // The latest progress report; none before the search has sent one, or while the calculation is
    // handing one over.
    std::optional<SearchProgress> Progress() const;
    // The text for the result box, once the calculation has ended.
    std::optional<std::string> Result() const;

private:
    void Run(std::stop_token stop, const Calculation& calculation, const std::string& input, unsigned threads,
        const std::function<void()>& finished);
    void Keep(const SearchProgress& progress);

    FactorStore store_{};
    mutable std::mutex mutex_;
    std::optional<SearchProgress> progress_;
    std::optional<std::string> result_;
    // Last, so that it starts once everything it uses exists.
    std::jthread thread_;
};

}  // namespace teilerwerk
