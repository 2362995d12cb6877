#include "ui/working_text.h"

#include <QLocale>

namespace teilerwerk {
namespace {

const QLocale German(QLocale::German, QLocale::Germany);

QString Number(std::uint64_t number) { return German.toString(static_cast<qulonglong>(number)); }

QString Duration(std::chrono::seconds elapsed)
{
    using namespace std::chrono;
    const auto hoursPart = duration_cast<hours>(elapsed);
    const auto minutesPart = duration_cast<minutes>(elapsed - hoursPart);
    const auto secondsPart = elapsed - hoursPart - minutesPart;
    if (hoursPart.count() > 0) {
        return QStringLiteral("%1 h %2 min").arg(hoursPart.count()).arg(minutesPart.count());
    }
    if (minutesPart.count() > 0) {
        return QStringLiteral("%1 min %2 s").arg(minutesPart.count()).arg(secondsPart.count());
    }
    return QStringLiteral("%1 s").arg(secondsPart.count());
}

QString SieveText(const SearchProgress& progress)
{
    QString text = QStringLiteral("quadratisches Sieb, %1 % der nötigen Relationen gefunden")
                       .arg(static_cast<int>(progress.relationShare * 100.0));
    if (progress.secondsLeft >= 0.0) {
        text += QStringLiteral(", noch etwa %1")
                    .arg(Duration(std::chrono::seconds(static_cast<std::int64_t>(progress.secondsLeft))));
    }
    return text;
}

QString StepText(const SearchProgress& progress)
{
    switch (progress.step) {
    case SearchStep::TrialDivision:
        return QStringLiteral("Probedivision durch kleine Primzahlen");
    case SearchStep::PerfectPower:
        return QStringLiteral("Prüfung auf eine Potenz");
    case SearchStep::PrimalityTest:
        return QStringLiteral("Primzahltest");
    case SearchStep::Rho:
        return QStringLiteral("Pollards Rho-Methode");
    case SearchStep::Curves:
        return QStringLiteral("elliptische Kurven mit der Schranke %1, Kurve %2 von %3")
            .arg(Number(progress.curveBound), Number(progress.curvesDone), Number(progress.curvesPlanned));
    case SearchStep::Sieve:
        return SieveText(progress);
    case SearchStep::Matrix:
        return QStringLiteral("quadratisches Sieb, Lösen des Gleichungssystems");
    }
    return {};
}

// Whether the part is one that the search may never split: the curves alone are left on it.
bool HasOutlook(const SearchProgress& progress)
{
    return progress.step == SearchStep::Curves && progress.curveFactorDigits > 0
        && progress.outlook != Outlook::Splits;
}

// Why only the curves are left, what they look for, and that a product of two large primes of the
// part's length is out of reach; with the curves' count where the working text shows it, which is
// short enough to fit the result box.
QString OutlookSentences(const SearchProgress& progress, bool withCurves)
{
    QString text = progress.outlook == Outlook::BeyondSieve
        ? QStringLiteral("Der Teil mit %1 Stellen ist zu lang für das quadratische Sieb")
        : QStringLiteral("Das quadratische Sieb hat den Teil mit %1 Stellen nicht zerlegt");
    text = text.arg(progress.digits)
        + QStringLiteral("; elliptische Kurven suchen Faktoren bis etwa %1 Stellen")
              .arg(progress.curveFactorDigits);
    if (withCurves) {
        text += QStringLiteral(", Kurve %1 von %2")
                    .arg(Number(progress.curvesDone), Number(progress.curvesPlanned));
    }
    return text
        + QStringLiteral(
            ". Ist der Teil das Produkt zweier großer Primzahlen, zerlegt dieses Programm ihn nicht.");
}

}  // namespace

QString WorkingText(std::chrono::seconds elapsed, const std::optional<SearchProgress>& progress)
{
    QString text = elapsed.count() > 0 ? QStringLiteral("Die Rechnung läuft seit %1.").arg(Duration(elapsed))
                                       : QStringLiteral("Die Rechnung läuft.");
    if (progress && HasOutlook(*progress)) {
        text += QLatin1Char(' ') + OutlookSentences(*progress, true);
    } else if (progress) {
        if (progress->digits > 0) {
            text += QStringLiteral(" Zerlegt wird ein Teil mit %1 Stellen: ").arg(progress->digits);
        } else {
            text += QStringLiteral(" Methode: ");
        }
        text += StepText(*progress) + QLatin1Char('.');
    }
    return text + QStringLiteral(" Esc bricht ab.");
}

QString LongCalculationNotice()
{
    return QStringLiteral("Die Rechnung dauert länger. Mit Escape lässt sie sich abbrechen.");
}

QString OutlookText(const SearchProgress& progress)
{
    return HasOutlook(progress) ? OutlookSentences(progress, false) : QString();
}

}  // namespace teilerwerk
