#pragma once

#include "calc/search_control.h"

#include <QString>

#include <chrono>
#include <optional>

namespace teilerwerk {

// What the result box says while a long calculation runs: that it runs and for how long, the part
// it is splitting and what the search is doing there, and how to stop it.
QString WorkingText(std::chrono::seconds elapsed, const std::optional<SearchProgress>& progress);

// What a screen reader says once, when a calculation turns out to take long.
QString LongCalculationNotice();

// What the curves can still find in a part that the sieve does not split, and that they do not
// finish a product of two large primes: empty for a part that the search splits in the end. Part
// of the working text, and said once by a screen reader.
QString OutlookText(const SearchProgress& progress);

}  // namespace teilerwerk
