// For the files compiled once for each vector unit through Highway's foreach_target: included after
// hwy/highway.h, it defines CompressLanes in each unit's namespace.
#include <array>
#include <bit>
#include <cstdint>

#ifndef TEILERWERK_CALC_SIEVE_COMPRESS_LANES_TABLE
#define TEILERWERK_CALC_SIEVE_COMPRESS_LANES_TABLE
namespace teilerwerk::compress_lanes {

// For each mask of up to eight lanes, the lanes it keeps in order, four bits each; a static table,
// as a local one is copied onto the stack at every call.
inline constexpr std::array<std::uint32_t, 256> KeptLanes = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t mask = 0; mask < table.size(); ++mask) {
        std::uint32_t shift = 0;
        for (std::uint32_t lane = 0; lane < 8; ++lane) {
            if ((mask >> lane & 1) != 0) {
                table[mask] |= lane << shift;
                shift += 4;
            }
        }
    }
    return table;
}();

}  // namespace teilerwerk::compress_lanes
#endif

#if defined(TEILERWERK_CALC_SIEVE_COMPRESS_LANES_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef TEILERWERK_CALC_SIEVE_COMPRESS_LANES_INL_H
#undef TEILERWERK_CALC_SIEVE_COMPRESS_LANES_INL_H
#else
#define TEILERWERK_CALC_SIEVE_COMPRESS_LANES_INL_H
#endif

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace teilerwerk {
namespace HWY_NAMESPACE {

// Stores the lanes of v that mask keeps, in order, at out, which has room for a whole vector;
// returns how many. Highway's own compression does the same, but on vectors of up to eight lanes
// it copies a table onto the stack at each call, a quarter of the sieve's time on AVX2.
template <class D, class V, class M>
HWY_INLINE std::uint32_t CompressLanes(D d, V v, M mask, std::uint32_t* out)
{
    namespace hn = hwy::HWY_NAMESPACE;
    if constexpr (hn::MaxLanes(D{}) > 8) {
        hn::StoreU(hn::Compress(v, mask), d, out);
        return static_cast<std::uint32_t>(hn::CountTrue(d, mask));
    } else {
        std::uint8_t bits[8] = {};
        hn::StoreMaskBits(d, mask, bits);
        const auto packed = hn::Set(d, compress_lanes::KeptLanes[bits[0]]);
        const auto shifts = hn::ShiftLeft<2>(hn::Iota(d, 0));
        const auto lanes = hn::And(hn::Shr(packed, shifts), hn::Set(d, 7u));
        hn::StoreU(hn::TableLookupLanes(v, hn::IndicesFromVec(d, lanes)), d, out);
        return static_cast<std::uint32_t>(std::popcount(bits[0]));
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace teilerwerk
HWY_AFTER_NAMESPACE();

#endif
