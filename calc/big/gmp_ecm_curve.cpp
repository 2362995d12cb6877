#include "calc/big/gmp_ecm_curve.h"

#include "calc/big/decimal_digits.h"

#include <ecm.h>

#include <cstddef>

namespace teilerwerk {
namespace {

// The batch curves' first stage keeps the product of all prime powers up to the bound, 1.44 bits
// for each unit of the bound: up to here 20 MB for each process; above, Suyama's curves take none.
constexpr double LargestBatchBound = 11e7;

// From here on the second stage is faster without number-theoretic transforms, 0.6 times as long at
// 1,000 digits and 0.3 times at 10,000; below it they take about as long.
constexpr int NoTransformsFromDigits = 600;

// The curves' parameters: from 7 on, where no parametrisation has exceptions, below 2^32, which the
// batch curves take.
constexpr std::uint64_t FirstSigma = 7;
constexpr std::uint64_t SigmaCount = (std::uint64_t{1} << 32) - FirstSigma;
// Curve k of a level takes the parameter k times this plus the level's digits, which are below it.
constexpr std::uint64_t LevelsApart = 100;

// Batch curves take a 64-bit unsigned long, and need Montgomery's quadratic multiplication.
bool TakesBatchCurves(const CurveLevel& level)
{
    return sizeof(unsigned long) >= 8 && level.firstStageBound <= LargestBatchBound;
}

}  // namespace

CurveSettings CurveSettingsFor(const mpz_class& n, const CurveLevel& level, double stageTwoMemory)
{
    const bool batch = TakesBatchCurves(level);
    return CurveSettings{
        .parametrisation = batch ? ECM_PARAM_BATCH_SQUARE : ECM_PARAM_SUYAMA,
        .arithmetic = batch ? ECM_MOD_MODMULN : ECM_MOD_DEFAULT,
        .transforms = DecimalDigits(n) < NoTransformsFromDigits,
        .stageTwoMemory = stageTwoMemory,
    };
}

CurveRunner::CurveRunner(
    const mpz_class& n, const CurveLevel& level, const CurveSettings& settings, std::FILE* messages)
    : n_(n)
    , level_(level)
    , settings_(settings)
    , messages_(messages)
{
}

CurveResult CurveRunner::Run(std::uint64_t curve)
{
    ecm_params params;
    ecm_init(params);
    params->verbose = 0;
    params->os = messages_;
    params->es = messages_;
    params->param = settings_.parametrisation;
    params->repr = settings_.arithmetic;
    params->use_ntt = settings_.transforms ? 1 : 0;
    params->maxmem = settings_.stageTwoMemory;
    // The same curves on every run, and other curves at each level: GMP-ECM draws a curve from the
    // clock where it is not given one.
    const std::uint64_t index = curve * LevelsApart + static_cast<std::uint64_t>(level_.digits);
    mpz_set_ui(params->sigma, static_cast<unsigned long>(FirstSigma + index % SigmaCount));
    mpz_swap(params->batch_s, batchProduct_.get_mpz_t());
    params->batch_last_B1_used = batchProductBound_;

    CurveResult result;
    mpz_class number = n_;
    const int found
        = ecm_factor(result.factor.get_mpz_t(), number.get_mpz_t(), level_.firstStageBound, params);

    mpz_swap(params->batch_s, batchProduct_.get_mpz_t());
    batchProductBound_ = params->batch_last_B1_used;
    ecm_clear(params);
    result.end = ECM_ERROR_P(found) ? CurveResult::End::Error
        : ECM_FACTOR_FOUND_P(found) ? CurveResult::End::Factor
                                    : CurveResult::End::Nothing;
    return result;
}

}  // namespace teilerwerk
