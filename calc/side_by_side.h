#pragma once

#include <functional>
#include <stop_token>

namespace teilerwerk {

// Runs work on the given number of threads at once, the caller's among them, and returns once
// every one has ended. An exception on any of them asks the others to end through done and leaves
// here, on the caller's thread: the first one, should several throw.
void RunSideBySide(unsigned threads, std::stop_source& done, const std::function<void()>& work);

}  // namespace teilerwerk
