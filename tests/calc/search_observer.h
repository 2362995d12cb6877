#pragma once

// A search's progress reports, gathered from any of its threads, and a stop for the test to pull.
#include "calc/search_control.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <vector>

namespace teilerwerk {

class SearchObserver {
public:
    using Clock = std::chrono::steady_clock;

    explicit SearchObserver(unsigned threads = 2)
        : control_(
            stop_.get_token(), [this](const SearchProgress& progress) { Keep(progress); }, threads)
    {
    }

    const SearchControl& Control() const { return control_; }

    // Waits up to the timeout for a report that satisfies wanted; true where one came.
    bool WaitFor(const std::function<bool(const SearchProgress&)>& wanted, std::chrono::seconds timeout)
    {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(
            lock, timeout, [&] { return std::any_of(reports_.begin(), reports_.end(), wanted); });
    }

    std::vector<SearchProgress> Reports() const
    {
        const std::scoped_lock lock(mutex_);
        return reports_;
    }

    // Asks the search to stop, and says when.
    Clock::time_point Stop()
    {
        const Clock::time_point asked = Clock::now();
        stop_.request_stop();
        return asked;
    }

private:
    void Keep(const SearchProgress& progress)
    {
        {
            const std::scoped_lock lock(mutex_);
            reports_.push_back(progress);
        }
        arrived_.notify_all();
    }

    std::stop_source stop_;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<SearchProgress> reports_;
    SearchControl control_;
};

inline double Milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

}  // namespace teilerwerk
