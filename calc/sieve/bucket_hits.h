#pragma once

#include <cstdint>
#include <vector>

namespace teilerwerk {

// Appends to found the index of each bucket entry from first to end whose position, its bits under
// positionMask, is one of the candidates. Runs on the widest vector unit this CPU has.
void FindBucketHits(const std::uint32_t* entries, std::uint32_t first, std::uint32_t end,
    std::uint32_t positionMask, const std::vector<std::uint32_t>& candidates,
    std::vector<std::uint32_t>& found);

}  // namespace teilerwerk
