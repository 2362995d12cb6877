// Compiled once for each vector unit that Highway supports; the CPU picks one at run time.
#include "calc/sieve/bucket_hits.h"

#include <algorithm>
#include <cstddef>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "calc/sieve/bucket_hits.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "calc/sieve/compress_lanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace teilerwerk {
namespace HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

bool IsCandidate(std::uint32_t position, const std::vector<std::uint32_t>& candidates)
{
    return std::find(candidates.begin(), candidates.end(), position) != candidates.end();
}

template <class D, class V>
void AppendHits(D d, std::uint32_t entry, V positions, const std::vector<std::uint32_t>& candidates,
    std::vector<std::uint32_t>& found)
{
    auto hit = hn::Eq(positions, hn::Set(d, candidates.front()));
    for (std::size_t c = 1; c < candidates.size(); ++c) {
        hit = hn::Or(hit, hn::Eq(positions, hn::Set(d, candidates[c])));
    }
    if (hn::AllFalse(d, hit)) {
        return;
    }
    const std::size_t before = found.size();
    found.resize(before + hn::Lanes(d));
    found.resize(before + CompressLanes(d, hn::Iota(d, entry), hit, found.data() + before));
}

}  // namespace

// A block has few candidates and many entries: each vector of entries is compared with every
// candidate, and the indices of the entries that match are stored compressed. Positions of 16 bits
// go two to a lane, so that a comparison takes twice the entries; where a pair of vectors holds a
// hit, each of the two is compared again on its own.
void BucketHits(const std::uint32_t* entries, std::uint32_t first, std::uint32_t end,
    std::uint32_t positionMask, const std::vector<std::uint32_t>& candidates,
    std::vector<std::uint32_t>& found)
{
    if (candidates.empty()) {
        return;
    }
    const hn::ScalableTag<std::uint32_t> d;
    const std::uint32_t lanes = static_cast<std::uint32_t>(hn::Lanes(d));
    const auto mask = hn::Set(d, positionMask);
    std::uint32_t entry = first;
#if HWY_TARGET != HWY_SCALAR
    if (positionMask <= 0xFFFF) {
        const hn::Repartition<std::uint16_t, decltype(d)> d16;
        for (; entry + 2 * lanes <= end; entry += 2 * lanes) {
            const auto low = hn::And(hn::LoadU(d, entries + entry), mask);
            const auto high = hn::And(hn::LoadU(d, entries + entry + lanes), mask);
            const auto pairs = hn::BitCast(d16, hn::Or(low, hn::ShiftLeft<16>(high)));
            auto hit = hn::Eq(pairs, hn::Set(d16, static_cast<std::uint16_t>(candidates.front())));
            for (std::size_t c = 1; c < candidates.size(); ++c) {
                hit = hn::Or(hit, hn::Eq(pairs, hn::Set(d16, static_cast<std::uint16_t>(candidates[c]))));
            }
            if (hn::AllFalse(d16, hit)) {
                continue;
            }
            AppendHits(d, entry, low, candidates, found);
            AppendHits(d, entry + lanes, high, candidates, found);
        }
    }
#endif
    for (; entry + lanes <= end; entry += lanes) {
        AppendHits(d, entry, hn::And(hn::LoadU(d, entries + entry), mask), candidates, found);
    }
    for (; entry < end; ++entry) {
        if (IsCandidate(entries[entry] & positionMask, candidates)) {
            found.push_back(entry);
        }
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace teilerwerk
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace teilerwerk {

HWY_EXPORT(BucketHits);

void FindBucketHits(const std::uint32_t* entries, std::uint32_t first, std::uint32_t end,
    std::uint32_t positionMask, const std::vector<std::uint32_t>& candidates,
    std::vector<std::uint32_t>& found)
{
    HWY_DYNAMIC_DISPATCH(BucketHits)(entries, first, end, positionMask, candidates, found);
}

}  // namespace teilerwerk
#endif  // HWY_ONCE
