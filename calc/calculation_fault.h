#pragma once

#include <stdexcept>

namespace teilerwerk {

// Why a calculation ended before its answer, where no stop request ended it.
enum class Fault {
    OutOfMemory,
    // GMP-ECM reported an error.
    CurveLibrary,
    // A process running curves ended without a word, or none could be started.
    CurveProcess,
    Unexpected,
};

// A fault of the search's own, beside std::bad_alloc: the calculation ends with what it has found.
class CalculationFault : public std::runtime_error {
public:
    explicit CalculationFault(Fault fault) : std::runtime_error("calculation fault"), fault_(fault) { }

    Fault Kind() const { return fault_; }

private:
    Fault fault_;
};

}  // namespace teilerwerk
