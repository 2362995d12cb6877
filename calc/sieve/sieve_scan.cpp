// Compiled once for each vector unit that Highway supports; the CPU picks one at run time.
#include "calc/sieve/sieve_scan.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "calc/sieve/sieve_scan.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "calc/sieve/compress_lanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace teilerwerk {
namespace HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

}  // namespace

// Most of the sieve lies below the threshold: four vectors at a time share one test, on the
// largest of their bytes less the threshold, saturated at 0.
void ScanSieve(const std::uint8_t* sieve, std::size_t size, std::uint8_t threshold,
    std::vector<std::uint32_t>& candidates)
{
    const hn::ScalableTag<std::uint8_t> d;
    const std::size_t lanes = hn::Lanes(d);
    const auto belowThreshold = hn::Set(d, static_cast<std::uint8_t>(threshold - 1));
    const auto zero = hn::Zero(d);
    candidates.clear();
    std::size_t position = 0;
    for (; position + 4 * lanes <= size; position += 4 * lanes) {
        const auto largest = hn::Max(
            hn::Max(hn::LoadU(d, sieve + position), hn::LoadU(d, sieve + position + lanes)),
            hn::Max(hn::LoadU(d, sieve + position + 2 * lanes), hn::LoadU(d, sieve + position + 3 * lanes)));
        if (hn::AllTrue(d, hn::Eq(hn::SaturatedSub(largest, belowThreshold), zero))) {
            continue;
        }
        for (std::size_t i = position; i < position + 4 * lanes; ++i) {
            if (sieve[i] >= threshold) {
                candidates.push_back(static_cast<std::uint32_t>(i));
            }
        }
    }
    for (; position < size; ++position) {
        if (sieve[position] >= threshold) {
            candidates.push_back(static_cast<std::uint32_t>(position));
        }
    }
}

bool HitsRoot(std::uint32_t position, std::uint32_t p, std::uint32_t root1, std::uint32_t root2)
{
    const std::uint32_t remainder = position % p;
    return remainder == root1 || remainder == root2;
}

// The quotient of position by each prime from its float inverse is off by at most one, which one
// correction each way mends.
void DividingPrimes(std::uint32_t position, const std::uint32_t* primes, const float* inverses,
    const std::uint32_t* roots1, const std::uint32_t* roots2, std::uint32_t first, std::uint32_t end,
    std::vector<std::uint32_t>& indices)
{
    const hn::ScalableTag<std::uint32_t> du;
    const hn::RebindToSigned<decltype(du)> di;
    const hn::RebindToFloat<decltype(du)> df;
    const std::size_t lanes = hn::Lanes(du);
    const auto positionFloat = hn::Set(df, static_cast<float>(position));
    const auto positionSigned = hn::Set(di, static_cast<std::int32_t>(position));
    const auto zero = hn::Zero(di);
    std::uint32_t i = first;
    for (; i + lanes <= end; i += lanes) {
        const auto p = hn::BitCast(di, hn::LoadU(du, primes + i));
        const auto quotient = hn::ConvertTo(di, hn::Mul(positionFloat, hn::LoadU(df, inverses + i)));
        auto remainder = hn::Sub(positionSigned, hn::Mul(quotient, p));
        remainder = hn::IfThenElse(hn::Lt(remainder, zero), hn::Add(remainder, p), remainder);
        remainder = hn::IfThenElse(hn::Lt(remainder, p), remainder, hn::Sub(remainder, p));
        const auto unsignedRemainder = hn::BitCast(du, remainder);
        const auto hit = hn::Or(hn::Eq(unsignedRemainder, hn::LoadU(du, roots1 + i)),
            hn::Eq(unsignedRemainder, hn::LoadU(du, roots2 + i)));
        if (hn::AllFalse(du, hit)) {
            continue;
        }
        const std::size_t before = indices.size();
        indices.resize(before + lanes);
        indices.resize(before + CompressLanes(du, hn::Iota(du, i), hit, indices.data() + before));
    }
    for (; i < end; ++i) {
        if (HitsRoot(position, primes[i], roots1[i], roots2[i])) {
            indices.push_back(i);
        }
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace teilerwerk
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace teilerwerk {

HWY_EXPORT(ScanSieve);
HWY_EXPORT(DividingPrimes);

void FindSieveCandidates(const std::uint8_t* sieve, std::size_t size, std::uint8_t threshold,
    std::vector<std::uint32_t>& candidates)
{
    HWY_DYNAMIC_DISPATCH(ScanSieve)(sieve, size, threshold, candidates);
}

void FindDividingPrimes(std::uint32_t position, const std::uint32_t* primes, const float* inverses,
    const std::uint32_t* roots1, const std::uint32_t* roots2, std::uint32_t first, std::uint32_t end,
    std::vector<std::uint32_t>& indices)
{
    HWY_DYNAMIC_DISPATCH(DividingPrimes)(position, primes, inverses, roots1, roots2, first, end, indices);
}

}  // namespace teilerwerk
#endif  // HWY_ONCE
