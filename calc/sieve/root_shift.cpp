// Compiled once for each vector unit that Highway supports; the CPU picks one at run time.
#include "calc/sieve/root_shift.h"

#include <algorithm>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "calc/sieve/root_shift.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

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

template <bool up>
void MoveEach(const std::uint32_t* primes, const std::uint32_t* deltas, std::uint32_t* roots1,
    std::uint32_t* roots2, std::uint32_t first, std::uint32_t end)
{
    const hn::ScalableTag<std::uint32_t> d;
    const auto lanes = static_cast<std::uint32_t>(hn::Lanes(d));
    const auto move = [&](std::uint32_t* roots, std::uint32_t i) {
        const auto p = hn::LoadU(d, primes + i);
        const auto delta = hn::LoadU(d, deltas + i);
        const auto root = hn::LoadU(d, roots + i);
        const auto moved = up ? hn::Add(root, delta) : hn::Sub(root, delta);
        hn::StoreU(hn::Min(moved, up ? hn::Sub(moved, p) : hn::Add(moved, p)), d, roots + i);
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

}  // namespace HWY_NAMESPACE
}  // namespace teilerwerk
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace teilerwerk {

HWY_EXPORT(MoveRootsBy);

void MoveRoots(const std::uint32_t* primes, const std::uint32_t* deltas, bool up, std::uint32_t* roots1,
    std::uint32_t* roots2, std::uint32_t first, std::uint32_t end)
{
    HWY_DYNAMIC_DISPATCH(MoveRootsBy)(primes, deltas, up, roots1, roots2, first, end);
}

}  // namespace teilerwerk
#endif  // HWY_ONCE
