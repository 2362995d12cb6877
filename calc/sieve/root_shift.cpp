// Compiled once for each vector unit that Highway supports; the CPU picks one at run time.
#include "calc/sieve/root_shift.h"

#include <algorithm>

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

// Most roots of a prime far larger than the interval fall outside it: the few inside are picked
// out of each vector by compression, and only they go on to the buckets one by one.
template <bool up, bool move>
std::uint32_t MoveEachHuge(const std::uint32_t* primes, const std::uint32_t* deltas,
    const std::uint8_t* skipped, std::uint32_t* roots1, std::uint32_t* roots2, std::uint32_t first,
    std::uint32_t end, std::uint32_t interval, std::uint32_t indexBase, std::uint32_t* positions,
    std::uint32_t* indexes)
{
    const hn::ScalableTag<std::uint32_t> d;
    const hn::Rebind<std::uint8_t, decltype(d)> bytes;
    const auto lanes = static_cast<std::uint32_t>(hn::Lanes(d));
    const auto limit = hn::Set(d, interval);
    std::uint32_t count = 0;
    const auto keep = [&](std::uint32_t* roots, std::uint32_t i, auto p, auto delta, auto sieved) {
        auto root = hn::LoadU(d, roots + i);
        if constexpr (move) {
            root = MovedVector<up>(root, delta, p);
            hn::StoreU(root, d, roots + i);
        }
        const auto inside = hn::And(sieved, hn::Lt(root, limit));
        CompressLanes(d, root, inside, positions + count);
        count += CompressLanes(d, hn::Iota(d, i - indexBase), inside, indexes + count);
    };
    std::uint32_t i = first;
    for (; i + lanes <= end; i += lanes) {
        const auto p = hn::LoadU(d, primes + i);
        const auto delta = move ? hn::LoadU(d, deltas + i) : hn::Zero(d);
        const auto sieved = hn::Eq(hn::PromoteTo(d, hn::LoadU(bytes, skipped + i)), hn::Zero(d));
        keep(roots1, i, p, delta, sieved);
        keep(roots2, i, p, delta, sieved);
    }
    for (; i < end; ++i) {
        for (std::uint32_t* roots : {roots1, roots2}) {
            if constexpr (move) {
                roots[i] = Moved(roots[i], deltas[i], primes[i], up);
            }
            if (skipped[i] == 0 && roots[i] < interval) {
                positions[count] = roots[i];
                indexes[count++] = i - indexBase;
            }
        }
    }
    return count;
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

std::uint32_t MoveHugePrimeRootsBy(const std::uint32_t* primes, const std::uint32_t* deltas, bool up,
    const std::uint8_t* skipped, std::uint32_t* roots1, std::uint32_t* roots2, std::uint32_t first,
    std::uint32_t end, std::uint32_t interval, std::uint32_t indexBase, std::uint32_t* positions,
    std::uint32_t* indexes)
{
    if (deltas == nullptr) {
        return MoveEachHuge<true, false>(
            primes, deltas, skipped, roots1, roots2, first, end, interval, indexBase, positions, indexes);
    }
    if (up) {
        return MoveEachHuge<true, true>(
            primes, deltas, skipped, roots1, roots2, first, end, interval, indexBase, positions, indexes);
    }
    return MoveEachHuge<false, true>(
        primes, deltas, skipped, roots1, roots2, first, end, interval, indexBase, positions, indexes);
}

}  // namespace HWY_NAMESPACE
}  // namespace teilerwerk
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace teilerwerk {

HWY_EXPORT(MoveRootsBy);
HWY_EXPORT(MoveHugePrimeRootsBy);

void MoveRoots(const std::uint32_t* primes, const std::uint32_t* deltas, bool up, std::uint32_t* roots1,
    std::uint32_t* roots2, std::uint32_t first, std::uint32_t end)
{
    HWY_DYNAMIC_DISPATCH(MoveRootsBy)(primes, deltas, up, roots1, roots2, first, end);
}

std::uint32_t MoveHugePrimeRoots(const std::uint32_t* primes, const std::uint32_t* deltas, bool up,
    const std::uint8_t* skipped, std::uint32_t* roots1, std::uint32_t* roots2, std::uint32_t first,
    std::uint32_t end, std::uint32_t interval, std::uint32_t indexBase, std::uint32_t* positions,
    std::uint32_t* indexes)
{
    return HWY_DYNAMIC_DISPATCH(MoveHugePrimeRootsBy)(
        primes, deltas, up, skipped, roots1, roots2, first, end, interval, indexBase, positions, indexes);
}

}  // namespace teilerwerk
#endif  // HWY_ONCE
