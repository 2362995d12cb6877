#pragma once

#include "calc/factor_store.h"
#include "calc/search_control.h"

#include <string>
#include <string_view>

namespace teilerwerk {

// Factorises the number at the start of input (UTF-8) and returns the text for the result
// box: the factor text, the prime message or the invalid-input message. Every field of
// store is rewritten before it is read, so nothing carries over between calls. Runs to the end on
// one thread.
std::string Calculate(FactorStore& store, std::string_view input);

// The same, with the threads, the progress reports and the stop request of control. Once a stop
// is requested, returns within a tenth of a second: the stopped text, with the prime factors found
// so far and the part not yet split, unless the answer was complete by then. A fault, such as
// memory running out, ends it in the same way, with a text that says why.
std::string Calculate(FactorStore& store, std::string_view input, const SearchControl& control);

}  // namespace teilerwerk
