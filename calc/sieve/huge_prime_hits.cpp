// Compiled once for each vector unit that Highway supports; the CPU picks one at run time.
#include "calc/sieve/huge_prime_hits.h"

#include <algorithm>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "calc/sieve/huge_prime_hits.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace teilerwerk {
namespace HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

// A root moved up reaches p or more, and taking p off brings it back; one moved down wraps around
// to a huge value, and adding p brings it back. The smaller of the two is the residue.
template <bool up> std::uint32_t Moved(std::uint32_t root, std::uint32_t delta, std::uint32_t p)
{
    const std::uint32_t moved = up ? root + delta : root - delta;
    return std::min(moved, up ? moved - p : moved + p);
}

// Most roots of a prime far larger than the interval fall outside it: the few inside are picked
// out of each vector by compression, and only they go on to the buckets one by one.
template <bool up, bool move>
std::uint32_t MoveEach(const std::uint32_t* primes, const std::uint32_t* deltas, const std::uint8_t* skipped,
    std::uint32_t* roots1, std::uint32_t* roots2, std::uint32_t first, std::uint32_t end,
    std::uint32_t interval, std::uint32_t indexBase, std::uint32_t* positions, std::uint32_t* indexes)
{
    const hn::ScalableTag<std::uint32_t> d;
    const hn::Rebind<std::uint8_t, decltype(d)> bytes;
    const auto lanes = static_cast<std::uint32_t>(hn::Lanes(d));
    const auto limit = hn::Set(d, interval);
    std::uint32_t count = 0;
    const auto keep = [&](std::uint32_t* roots, std::uint32_t i, auto p, auto delta, auto sieved) {
        auto root = hn::LoadU(d, roots + i);
        if constexpr (move) {
            const auto moved = up ? hn::Add(root, delta) : hn::Sub(root, delta);
            root = hn::Min(moved, up ? hn::Sub(moved, p) : hn::Add(moved, p));
            hn::StoreU(root, d, roots + i);
        }
        const auto inside = hn::And(sieved, hn::Lt(root, limit));
        hn::CompressStore(root, inside, d, positions + count);
        count += static_cast<std::uint32_t>(
            hn::CompressStore(hn::Iota(d, i - indexBase), inside, d, indexes + count));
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
                roots[i] = Moved<up>(roots[i], deltas[i], primes[i]);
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

std::uint32_t MoveHugePrimeRootsBy(const std::uint32_t* primes, const std::uint32_t* deltas, bool up,
    const std::uint8_t* skipped, std::uint32_t* roots1, std::uint32_t* roots2, std::uint32_t first,
    std::uint32_t end, std::uint32_t interval, std::uint32_t indexBase, std::uint32_t* positions,
    std::uint32_t* indexes)
{
    if (deltas == nullptr) {
        return MoveEach<true, false>(
            primes, deltas, skipped, roots1, roots2, first, end, interval, indexBase, positions, indexes);
    }
    if (up) {
        return MoveEach<true, true>(
            primes, deltas, skipped, roots1, roots2, first, end, interval, indexBase, positions, indexes);
    }
    return MoveEach<false, true>(
        primes, deltas, skipped, roots1, roots2, first, end, interval, indexBase, positions, indexes);
}

}  // namespace HWY_NAMESPACE
}  // namespace teilerwerk
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace teilerwerk {

HWY_EXPORT(MoveHugePrimeRootsBy);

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
