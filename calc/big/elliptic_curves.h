#pragma once

#include "calc/big/curve_level.h"
#include "calc/big/gmp_ecm_curve.h"
#include "calc/search_control.h"

#include <gmpxx.h>

#include <cstdint>
#include <optional>

namespace teilerwerk {

// A divisor of the odd composite n other than 1 and n, found by count curves at the level, one of
// CurveLevels, with GMP-ECM, the curves numbered from firstCurve on, side by side in processes of
// their own, one for each thread of control; none where they find none or the stop request comes
// first, which ends them at once. Throws CalculationFault where GMP-ECM reports an error, a process
// runs out of memory or dies.
std::optional<mpz_class> CurvesDivisor(const mpz_class& n, const CurveLevel& level, std::uint64_t firstCurve,
    std::uint64_t count, const SearchControl& control);

// The same with the settings given rather than the fastest.
std::optional<mpz_class> CurvesDivisor(const mpz_class& n, const CurveLevel& level, std::uint64_t firstCurve,
    std::uint64_t count, const SearchControl& control, const CurveSettings& settings);

}  // namespace teilerwerk
