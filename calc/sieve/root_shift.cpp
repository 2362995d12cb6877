// Compiled once for each vector unit that Highway supports; the CPU picks one at run time.
#include "calc/sieve/root_shift.h"

#include <algorithm>
#include <array>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "calc/sieve/root_shift.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "calc/sieve/compress_lanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace teilerwerk {
namespace HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

// A root moved up reaches p or more, and taking p off brings it back; one moved down wraps around
// to a huge value, and adding p brings it back. The smaller of the two is the residue.
std::uint32_t Moved(std::uint32_t root, std::uint32_t delta, std::uint32_t p, bool up)
{
    const std::uint32_t moved = up ? root + delta : root - delta;
    return std::min(moved, up ? moved - p : moved + p);
}

// The same for a vector of roots.
template <bool up, class V> V MovedVector(V root, V delta, V p)
{
    const V moved = up ? hn::Add(root, delta) : hn::Sub(root, delta);
    return hn::Min(moved, up ? hn::Sub(moved, p) : hn::Add(moved, p));
}

template <bool up>
void MoveEach(const std::uint32_t* primes, const std::uint32_t* deltas, std::uint32_t* roots1,
    std::uint32_t* roots2, std::uint32_t first, std::uint32_t end)
{
    const hn::ScalableTag<std::uint32_t> d;
    const auto lanes = static_cast<std::uint32_t>(hn::Lanes(d));
    const auto move = [&](std::uint32_t* roots, std::uint32_t i) {
        const auto p = hn::LoadU(d, primes + i);
        const auto delta = hn::LoadU(d, deltas + i);
        hn::StoreU(MovedVector<up>(hn::LoadU(d, roots + i), delta, p), d, roots + i);
    };
    std::uint32_t i = first;
    for (; i + lanes <= end; i += lanes) {
        move(roots1, i);
        move(roots2, i);
    }
    for (; i < end; ++i) {
        roots1[i] = Moved(roots1[i], deltas[i], primes[i], up);
        roots2[i] = Moved(roots2[i], deltas[i], primes[i], up);
    }
}

// Hands body a vector of primes from i on, whether each is sieved, and both its roots, moved where
// move is. A callback, as scalable vectors cannot be members of a returned tuple or struct.
template <bool up, bool move, class D, class Body>
HWY_INLINE void WithMovedPrimes(D d, const std::uint32_t* primes, const std::uint32_t* deltas,
    const std::uint8_t* skipped, std::uint32_t* roots1, std::uint32_t* roots2, std::uint32_t i, Body&& body)
{
    const hn::Rebind<std::uint8_t, D> bytes;
    const auto p = hn::LoadU(d, primes + i);
    const auto sieved = hn::Eq(hn::PromoteTo(d, hn::LoadU(bytes, skipped + i)), hn::Zero(d));
    auto root1 = hn::LoadU(d, roots1 + i);
    auto root2 = hn::LoadU(d, roots2 + i);
    if constexpr (move) {
        const auto delta = hn::LoadU(d, deltas + i);
        root1 = MovedVector<up>(root1, delta, p);
        root2 = MovedVector<up>(root2, delta, p);
        hn::StoreU(root1, d, roots1 + i);
        hn::StoreU(root2, d, roots2 + i);
    }
    body(p, sieved, root1, root2);
}

// Where a root falls inside the interval, its entry goes to the bucket of its block. For a few
// blocks, fixedBlocks of them, the lanes of each block are stored compressed into its bucket, without
// a branch, the buckets' ends kept in registers; for more, fixedBlocks 0, through a buffer.
template <bool up, bool move, std::uint32_t fixedBlocks>
void FillEachHuge(const std::uint32_t* primes, const std::uint32_t* deltas, const std::uint8_t* skipped,
    std::uint32_t* roots1, std::uint32_t* roots2, std::uint32_t first, std::uint32_t end,
    const RootBuckets& buckets)
{
    const hn::ScalableTag<std::uint32_t> d;
    const auto lanes = static_cast<std::uint32_t>(hn::Lanes(d));
    const std::uint32_t positionMask = (1u << buckets.blockBits) - 1;
    const std::uint32_t blocks = fixedBlocks > 0 ? fixedBlocks : buckets.blocks;
    const auto limit = hn::Set(d, buckets.interval);
    const auto lane = hn::Iota(d, 0);
    std::array<std::uint32_t*, fixedBlocks> local{};
    std::copy_n(buckets.fill, fixedBlocks, local.begin());
    const auto fill = [&](std::uint32_t b) -> std::uint32_t*& {
        if constexpr (fixedBlocks > 0) {
            return local[b];
        } else {
            return buckets.fill[b];
        }
    };
    // The buffer: the entries inside with their blocks, emptied into the buckets a run at a time.
    constexpr std::uint32_t PendingCapacity = 512;
    HWY_ALIGN std::uint32_t pendingEntries[fixedBlocks > 0 ? 1 : PendingCapacity];
    HWY_ALIGN std::uint32_t pendingBlocks[fixedBlocks > 0 ? 1 : PendingCapacity];
    std::uint32_t pending = 0;
    const auto flush = [&] {
        for (std::uint32_t k = 0; k < pending; ++k) {
            *fill(pendingBlocks[k])++ = pendingEntries[k];
        }
        pending = 0;
    };
    std::uint32_t i = first;
    for (; i + lanes <= end; i += lanes) {
        WithMovedPrimes<up, move>(
            d, primes, deltas, skipped, roots1, roots2, i, [&](auto, auto sieved, auto root1, auto root2) {
                const auto inside1 = hn::And(sieved, hn::Lt(root1, limit));
                const auto inside2 = hn::And(sieved, hn::Lt(root2, limit));
                const auto tags = hn::ShiftLeft<16>(hn::Add(lane, hn::Set(d, i - buckets.tagFirst)));
                const auto entries1 = hn::Or(tags, hn::And(root1, hn::Set(d, positionMask)));
                const auto entries2 = hn::Or(tags, hn::And(root2, hn::Set(d, positionMask)));
                const auto block1 = hn::ShiftRightSame(root1, static_cast<int>(buckets.blockBits));
                const auto block2 = hn::ShiftRightSame(root2, static_cast<int>(buckets.blockBits));
                if constexpr (fixedBlocks > 0) {
#pragma GCC unroll 8
                    for (std::uint32_t b = 0; b < blocks; ++b) {
                        std::uint32_t*& out = fill(b);
                        out += CompressLanes(
                            d, entries1, hn::And(inside1, hn::Eq(block1, hn::Set(d, b))), out);
                        out += CompressLanes(
                            d, entries2, hn::And(inside2, hn::Eq(block2, hn::Set(d, b))), out);
                    }
                } else {
                    CompressLanes(d, block1, inside1, pendingBlocks + pending);
                    pending += CompressLanes(d, entries1, inside1, pendingEntries + pending);
                    CompressLanes(d, block2, inside2, pendingBlocks + pending);
                    pending += CompressLanes(d, entries2, inside2, pendingEntries + pending);
                    if (pending > PendingCapacity - 2 * lanes) {
                        flush();
                    }
                }
            });
    }
    if constexpr (fixedBlocks == 0) {
        flush();
    }
    for (; i < end; ++i) {
        for (std::uint32_t* roots : {roots1, roots2}) {
            if constexpr (move) {
                roots[i] = Moved(roots[i], deltas[i], primes[i], up);
            }
            const std::uint32_t position = roots[i];
            if (skipped[i] == 0 && position < buckets.interval) {
                *fill(position >> buckets.blockBits)++
                    = ((i - buckets.tagFirst) << 16) | (position & positionMask);
            }
        }
    }
    std::copy_n(local.begin(), fixedBlocks, buckets.fill);
}

// A prime of at least a block falls into each block at most once for each root: block by block,
// the lanes of a root below the block's end are stored compressed and step on by their prime.
template <bool up, bool move>
void FillEachLarge(const std::uint32_t* primes, const std::uint32_t* deltas, const std::uint8_t* skipped,
    std::uint32_t* roots1, std::uint32_t* roots2, std::uint32_t first, std::uint32_t end,
    const RootBuckets& buckets)
{
    const hn::ScalableTag<std::uint32_t> d;
    const auto lanes = static_cast<std::uint32_t>(hn::Lanes(d));
    const auto positionMask = hn::Set(d, (1u << buckets.blockBits) - 1);
    const auto lane = hn::Iota(d, 0);
    std::uint32_t** fill = buckets.fill;
    std::uint32_t i = first;
    for (; i + lanes <= end; i += lanes) {
        WithMovedPrimes<up, move>(d, primes, deltas, skipped, roots1, roots2, i,
            [&](auto p, auto sieved, auto position1, auto position2) {
                const auto tags = hn::ShiftLeft<16>(hn::Add(lane, hn::Set(d, i - buckets.tagFirst)));
                for (std::uint32_t b = 0; b < buckets.blocks; ++b) {
                    const auto blockEnd = hn::Set(d, (b + 1) << buckets.blockBits);
                    const auto in1 = hn::And(sieved, hn::Lt(position1, blockEnd));
                    const auto in2 = hn::And(sieved, hn::Lt(position2, blockEnd));
                    fill[b] += CompressLanes(d, hn::Or(tags, hn::And(position1, positionMask)), in1, fill[b]);
                    fill[b] += CompressLanes(d, hn::Or(tags, hn::And(position2, positionMask)), in2, fill[b]);
                    position1 = hn::Add(position1, hn::IfThenElseZero(in1, p));
                    position2 = hn::Add(position2, hn::IfThenElseZero(in2, p));
                }
            });
    }
    for (; i < end; ++i) {
        for (std::uint32_t* roots : {roots1, roots2}) {
            if constexpr (move) {
                roots[i] = Moved(roots[i], deltas[i], primes[i], up);
            }
            for (std::uint32_t position = roots[i]; skipped[i] == 0 && position < buckets.interval;
                 position += primes[i]) {
                *fill[position >> buckets.blockBits]++
                    = ((i - buckets.tagFirst) << 16) | (position & ((1u << buckets.blockBits) - 1));
            }
        }
    }
}

template <bool up, bool move>
void FillEachHugeInBlocks(const std::uint32_t* primes, const std::uint32_t* deltas,
    const std::uint8_t* skipped, std::uint32_t* roots1, std::uint32_t* roots2, std::uint32_t first,
    std::uint32_t end, const RootBuckets& buckets)
{
    // Measured: with 8 lanes, the buffer is the faster also for few blocks.
    const bool wide = hn::Lanes(hn::ScalableTag<std::uint32_t>{}) >= 16;
    switch (wide ? buckets.blocks : 0) {
    case 2:
        FillEachHuge<up, move, 2>(primes, deltas, skipped, roots1, roots2, first, end, buckets);
        break;
    case 3:
        FillEachHuge<up, move, 3>(primes, deltas, skipped, roots1, roots2, first, end, buckets);
        break;
    case 4:
        FillEachHuge<up, move, 4>(primes, deltas, skipped, roots1, roots2, first, end, buckets);
        break;
    default:
        FillEachHuge<up, move, 0>(primes, deltas, skipped, roots1, roots2, first, end, buckets);
    }
}

}  // namespace

void MoveRootsBy(const std::uint32_t* primes, const std::uint32_t* deltas, bool up, std::uint32_t* roots1,
    std::uint32_t* roots2, std::uint32_t first, std::uint32_t end)
{
    if (up) {
        MoveEach<true>(primes, deltas, roots1, roots2, first, end);
    } else {
        MoveEach<false>(primes, deltas, roots1, roots2, first, end);
    }
}

bool FillLargePrimeBucketsBy(const std::uint32_t* primes, const std::uint32_t* deltas, bool up,
    const std::uint8_t* skipped, std::uint32_t* roots1, std::uint32_t* roots2, std::uint32_t first,
    std::uint32_t end, const RootBuckets& buckets)
{
    // Measured: from 8 lanes on, faster than the plain loop.
    if (buckets.blocks < 2 || hn::Lanes(hn::ScalableTag<std::uint32_t>{}) < 8) {
        return false;
    }
    if (deltas == nullptr) {
        FillEachLarge<true, false>(primes, deltas, skipped, roots1, roots2, first, end, buckets);
    } else if (up) {
        FillEachLarge<true, true>(primes, deltas, skipped, roots1, roots2, first, end, buckets);
    } else {
        FillEachLarge<false, true>(primes, deltas, skipped, roots1, roots2, first, end, buckets);
    }
    return true;
}

void FillHugePrimeBucketsBy(const std::uint32_t* primes, const std::uint32_t* deltas, bool up,
    const std::uint8_t* skipped, std::uint32_t* roots1, std::uint32_t* roots2, std::uint32_t first,
    std::uint32_t end, const RootBuckets& buckets)
{
    if (deltas == nullptr) {
        FillEachHugeInBlocks<true, false>(primes, deltas, skipped, roots1, roots2, first, end, buckets);
    } else if (up) {
        FillEachHugeInBlocks<true, true>(primes, deltas, skipped, roots1, roots2, first, end, buckets);
    } else {
        FillEachHugeInBlocks<false, true>(primes, deltas, skipped, roots1, roots2, first, end, buckets);
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace teilerwerk
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace teilerwerk {

HWY_EXPORT(MoveRootsBy);
HWY_EXPORT(FillHugePrimeBucketsBy);
HWY_EXPORT(FillLargePrimeBucketsBy);

void MoveRoots(const std::uint32_t* primes, const std::uint32_t* deltas, bool up, std::uint32_t* roots1,
    std::uint32_t* roots2, std::uint32_t first, std::uint32_t end)
{
    HWY_DYNAMIC_DISPATCH(MoveRootsBy)(primes, deltas, up, roots1, roots2, first, end);
}

void FillHugePrimeBuckets(const std::uint32_t* primes, const std::uint32_t* deltas, bool up,
    const std::uint8_t* skipped, std::uint32_t* roots1, std::uint32_t* roots2, std::uint32_t first,
    std::uint32_t end, const RootBuckets& buckets)
{
    HWY_DYNAMIC_DISPATCH(FillHugePrimeBucketsBy)
    (primes, deltas, up, skipped, roots1, roots2, first, end, buckets);
}

bool FillLargePrimeBuckets(const std::uint32_t* primes, const std::uint32_t* deltas, bool up,
    const std::uint8_t* skipped, std::uint32_t* roots1, std::uint32_t* roots2, std::uint32_t first,
    std::uint32_t end, const RootBuckets& buckets)
{
    return HWY_DYNAMIC_DISPATCH(FillLargePrimeBucketsBy)(
        primes, deltas, up, skipped, roots1, roots2, first, end, buckets);
}

}  // namespace teilerwerk
#endif  // HWY_ONCE
