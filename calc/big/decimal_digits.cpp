#include "calc/big/decimal_digits.h"

namespace teilerwerk {

int DecimalDigits(const mpz_class& n)
{
    const auto estimate = static_cast<unsigned long>(mpz_sizeinbase(n.get_mpz_t(), 10));
    if (estimate <= 1) {
        return 1;
    }
    mpz_class smallest;
    mpz_ui_pow_ui(smallest.get_mpz_t(), 10, estimate - 1);
    return static_cast<int>(mpz_cmpabs(n.get_mpz_t(), smallest.get_mpz_t()) < 0 ? estimate - 1 : estimate);
}

}  // namespace teilerwerk
