#pragma once

#include "calc/big/curve_level.h"

#include <gmpxx.h>

#include <cstdint>
#include <cstdio>

namespace teilerwerk {

// How GMP-ECM runs the curves of one level on one number: its parametrisation of the curves, its
// modular arithmetic, whether its second stage multiplies by number-theoretic transforms, and the
// memory that stage may take.
struct CurveSettings {
    int parametrisation;
    int arithmetic;
    bool transforms;
    double stageTwoMemory;
};

// The fastest settings that GMP-ECM accepts for n at the level, with the given memory for stage 2.
CurveSettings CurveSettingsFor(const mpz_class& n, const CurveLevel& level, double stageTwoMemory);

// What one curve gave: a factor of n, which may be n itself, nothing, or an error of GMP-ECM.
struct CurveResult {
    enum class End { Nothing, Factor, Error };
    End end = End::Nothing;
    mpz_class factor;
};

// The curves of one level on one number, one after the other on the caller's thread. What the
// curves of a level share, such as the product of the primes up to the bound, is kept between them.
// GMP-ECM writes its messages to the stream given, which may discard them.
class CurveRunner {
public:
    CurveRunner(
        const mpz_class& n, const CurveLevel& level, const CurveSettings& settings, std::FILE* messages);
    CurveRunner(const CurveRunner&) = delete;
    CurveRunner& operator=(const CurveRunner&) = delete;

    // The curve numbered curve at the level: every number gives other curves on every level.
    CurveResult Run(std::uint64_t curve);

private:
    const mpz_class n_;
    const CurveLevel& level_;
    const CurveSettings settings_;
    std::FILE* const messages_;
    // The product of the prime powers up to the bound that batch stage 1 multiplies by, once made.
    mpz_class batchProduct_ = 1;
    double batchProductBound_ = 0.0;
};

}  // namespace teilerwerk
