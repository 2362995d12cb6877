// Compiled once for each vector unit that Highway supports; the CPU picks one at run time.
#include "calc/sieve/root_shift.h"

#include <algorithm>
#include <array>
#include <utility>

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

// Most roots of a prime far larger than the interval fall outside it: each vector's few inside
// become bits of a word, which the caller walks, rather than lanes compressed into arrays.
template <bool up, bool move>
void MoveEachHuge(const std::uint32_t* primes, const std::uint32_t* deltas, const std::uint8_t* skipped,
    std::uint32_t* roots1, std::uint32_t* roots2, std::uint32_t first, std::uint32_t end,
    std::uint32_t interval, std::uint64_t* inside1, std::uint64_t* inside2)
{
    // At most 64 lanes, a power of two, so that each vector's bits lie in one word.
    const hn::CappedTag<std::uint32_t, 64> d;
    const hn::Rebind<std::uint8_t, decltype(d)> bytes;
    const auto lanes = static_cast<std::uint32_t>(hn::Lanes(d));
    const auto limit = hn::Set(d, interval);
    std::fill_n(inside1, (end - first + 63) / 64, 0);
    std::fill_n(inside2, (end - first + 63) / 64, 0);
    const auto keep
        = [&](std::uint32_t* roots, std::uint32_t i, auto p, auto delta, auto sieved, std::uint64_t* inside) {
              auto root = hn::LoadU(d, roots + i);
              if constexpr (move) {
                  root = MovedVector<up>(root, delta, p);
                  hn::StoreU(root, d, roots + i);
              }
              std::array<std::uint8_t, 8> maskBytes{};
              hn::StoreMaskBits(d, hn::And(sieved, hn::Lt(root, limit)), maskBytes.data());
              std::uint64_t bits = 0;
              for (std::uint32_t byte = 0; byte < (lanes + 7) / 8; ++byte) {
                  bits |= std::uint64_t{maskBytes[byte]} << (8 * byte);
              }
              inside[(i - first) / 64] |= bits << ((i - first) % 64);
          };
    std::uint32_t i = first;
    for (; i + lanes <= end; i += lanes) {
        const auto p = hn::LoadU(d, primes + i);
        const auto delta = move ? hn::LoadU(d, deltas + i) : hn::Zero(d);
        const auto sieved = hn::Eq(hn::PromoteTo(d, hn::LoadU(bytes, skipped + i)), hn::Zero(d));
        keep(roots1, i, p, delta, sieved, inside1);
        keep(roots2, i, p, delta, sieved, inside2);
    }
    for (; i < end; ++i) {
        for (const auto& [roots, inside] : {std::pair{roots1, inside1}, std::pair{roots2, inside2}}) {
            if constexpr (move) {
                roots[i] = Moved(roots[i], deltas[i], primes[i], up);
            }
            if (skipped[i] == 0 && roots[i] < interval) {
                inside[(i - first) / 64] |= std::uint64_t{1} << ((i - first) % 64);
            }
        }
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

void MoveHugePrimeRootsBy(const std::uint32_t* primes, const std::uint32_t* deltas, bool up,
    const std::uint8_t* skipped, std::uint32_t* roots1, std::uint32_t* roots2, std::uint32_t first,
    std::uint32_t end, std::uint32_t interval, std::uint64_t* inside1, std::uint64_t* inside2)
{
    if (deltas == nullptr) {
        MoveEachHuge<true, false>(
            primes, deltas, skipped, roots1, roots2, first, end, interval, inside1, inside2);
    } else if (up) {
        MoveEachHuge<true, true>(
            primes, deltas, skipped, roots1, roots2, first, end, interval, inside1, inside2);
    } else {
        MoveEachHuge<false, true>(
            primes, deltas, skipped, roots1, roots2, first, end, interval, inside1, inside2);
    }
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

void MoveHugePrimeRoots(const std::uint32_t* primes, const std::uint32_t* deltas, bool up,
    const std::uint8_t* skipped, std::uint32_t* roots1, std::uint32_t* roots2, std::uint32_t first,
    std::uint32_t end, std::uint32_t interval, std::uint64_t* inside1, std::uint64_t* inside2)
{
    HWY_DYNAMIC_DISPATCH(MoveHugePrimeRootsBy)
    (primes, deltas, up, skipped, roots1, roots2, first, end, interval, inside1, inside2);
}

}  // namespace teilerwerk
#endif  // HWY_ONCE
