#pragma once

#include <gmpxx.h>

namespace teilerwerk {

// The number of decimal digits of n, at least 1, exactly: GMP's own count may be one too many.
int DecimalDigits(const mpz_class& n);

}  // namespace teilerwerk
