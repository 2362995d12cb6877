#pragma once

#include <array>
#include <cstdint>

namespace teilerwerk {

// A level of the elliptic-curve method: the first stage's bound that suits factors of some digits,
// and the number of curves at it that find such a factor with probability 1 - 1/e, as GMP-ECM
// publishes them.
struct CurveLevel {
    int digits;
    double firstStageBound;
    std::uint64_t curves;
};

inline constexpr std::array<CurveLevel, 11> CurveLevels{
    {{15, 2e3, 25}, {20, 11e3, 74}, {25, 5e4, 214}, {30, 25e4, 430}, {35, 1e6, 904}, {40, 3e6, 2350},
        {45, 11e6, 4480}, {50, 43e6, 7553}, {55, 11e7, 17769}, {60, 26e7, 42017}, {65, 85e7, 69408}}};

}  // namespace teilerwerk
