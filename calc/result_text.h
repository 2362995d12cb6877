#pragma once

#include "calc/calculation_fault.h"
#include "calc/factor_store.h"

#include <string>
#include <string_view>

namespace teilerwerk {

inline constexpr std::string_view InvalidInputText = "Eingabe unzulässig";
inline constexpr std::string_view PrimeText = "dies ist eine Primzahl";
inline constexpr std::string_view UnexpectedFaultText
    = "Rechnung abgebrochen, weil ein unerwarteter Fehler auftrat.";

// The factor text of a store holding at least one factor, such as " 2^ 3 *  3^ 1 *  5^ 2".
std::string BuildResultText(FactorStore& store);

// The text of a search stopped before its end: that it was stopped, the prime factors found so far
// as in the factor text, and what is left of the number, not yet split, in digits.
std::string BuildStoppedText(FactorStore& store);

// The text of a search that a fault ended: why, in a few words, and then as after a stop.
std::string BuildFaultText(FactorStore& store, Fault fault);

}  // namespace teilerwerk
