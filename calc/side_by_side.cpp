#include "calc/side_by_side.h"

#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace teilerwerk {

void RunSideBySide(unsigned threads, std::stop_source& done, const std::function<void()>& work)
{
    std::mutex mutex;
    std::exception_ptr first;
    const auto guarded = [&] {
        try {
            work();
        } catch (...) {
            const std::scoped_lock lock(mutex);
            if (!first) {
                first = std::current_exception();
            }
            done.request_stop();
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (unsigned thread = 1; thread < threads; ++thread) {
            helpers.emplace_back(guarded);
        }
        guarded();
    }
    if (first) {
        std::rethrow_exception(first);
    }
}

}  // namespace teilerwerk
