#include "calc/result_text.h"

#include "host/number_text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

namespace teilerwerk {
namespace {

void AppendFactor(std::string& text, const Factor& factor)
{
    std::visit([&text](const auto& value) { AppendNumberText(text, value); }, factor);
}

void AppendPower(std::string& text, const FactorStore& store, std::size_t slot)
{
    AppendFactor(text, store.Factors.at(slot));
    text += '^';
    // An exponent is a small whole number, which the integer conversion writes alike, only faster.
    AppendNumberText(text, static_cast<std::uint64_t>(store.Exponents.at(slot)));
}

std::size_t TextLength(const Factor& factor)
{
    // The longest power of a word, " *  18446744073709551557^ 1", has 28 characters.
    constexpr std::size_t LongestWordPower = 28;
    const auto* large = std::get_if<mpz_class>(&factor);
    return large ? mpz_sizeinbase(large->get_mpz_t(), 10) + LongestWordPower : LongestWordPower;
}

}  // namespace

std::string BuildResultText(FactorStore& store)
{
    std::size_t length = 0;
    for (std::size_t slot = 0; slot < static_cast<std::size_t>(store.FactorCount); ++slot) {
        length += TextLength(store.Factors[slot]);
    }
    std::string text;
    text.reserve(length);
    AppendPower(text, store, 0);
    const double end = store.FactorCount - 1;
    for (store.Counter = 1.0; store.Counter <= end; store.Counter += 1.0) {
        text += " * ";
        AppendPower(text, store, static_cast<std::size_t>(store.Counter));
    }
    return text;
}

namespace {

std::string_view FaultReason(Fault fault)
{
    switch (fault) {
    case Fault::OutOfMemory:
        return "Rechnung abgebrochen, weil der Arbeitsspeicher nicht reichte.";
    case Fault::CurveLibrary:
        return "Rechnung abgebrochen, weil die Bibliothek GMP-ECM einen Fehler meldete.";
    case Fault::CurveProcess:
        return "Rechnung abgebrochen, weil ein Rechenprozess unerwartet endete.";
    case Fault::Unexpected:
        break;
    }
    return UnexpectedFaultText;
}

// The primes found so far and what is left, after the first sentence.
std::string WhatIsKnown(FactorStore& store, std::string_view first)
{
    std::string text(first);
    if (store.FactorCount > 0) {
        text += " Gefundene Primfaktoren:";
        text += BuildResultText(store);
        text += '.';
    }
    text += " Noch nicht zerlegt:";
    if (store.Number != 0) {
        AppendNumberText(text, store.Number);
    } else {
        AppendNumberText(text, store.LargeNumber);
    }
    return text;
}

}  // namespace

std::string BuildStoppedText(FactorStore& store) { return WhatIsKnown(store, "Rechnung abgebrochen."); }

std::string BuildFaultText(FactorStore& store, Fault fault) { return WhatIsKnown(store, FaultReason(fault)); }

}  // namespace teilerwerk
