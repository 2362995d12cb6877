#pragma once

#include "ui/background_calculation.h"
#include "ui/cursor_blink_pause.h"

#include <QElapsedTimer>
#include <QFont>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QShortcut;
class QTimer;

namespace teilerwerk {

class Announcer;
class ClickLabel;

// The program's one window: a prompt, the input box and the "berechnen" label in a row, the
// result box below them and a notice at the bottom. A click on "berechnen", or Space or Enter on it,
// factorises the number in the input box into the result box, whole, and has a screen reader speak
// the answer. The calculation runs beside the window, which stays free: one that takes long shows
// what it is doing and can be stopped, by "abbrechen" in place of "berechnen" or by Escape.
class Teilerwerk : public QWidget {
    Q_OBJECT

public:
    // calculation is what a click runs: Calculate, but for a test that makes it fail.
    explicit Teilerwerk(QWidget* parent = nullptr, Calculation calculation = DefaultCalculation());
    // Stops the calculations that run and waits for them, at most a tenth of a second.
    ~Teilerwerk() override;

    static Calculation DefaultCalculation();

private:
    void Press();
    void StartCalculation();
    void StopCalculation();
    void ShowWorking();
    void UpdateWorkingText();
    void ShowProgress();
    // Called by the calculation's thread, queued, once its result is there.
    Q_INVOKABLE void TakeResult();
    void ForgetEnded();
    void ShowText(const QString& text);
    void SetCaption(const QString& caption);

    QLabel* Label1;
    ClickLabel* Label2;
    QLabel* Label3;
    QLineEdit* Text1;
    QPlainTextEdit* Text2;
    Announcer* announcer_;
    // The face of every control but the notice, at its full size.
    const QFont sans_;
    const Calculation calculate_;
    const unsigned threads_;

    // The calculation that runs, if one does.
    std::unique_ptr<BackgroundCalculation> calculation_;
    // Calculations replaced by a new one, stopped, until they have ended: so that the window never
    // waits for one.
    std::vector<std::unique_ptr<BackgroundCalculation>> replaced_;
    // The latest progress of the calculation, and whether a screen reader has heard what it can
    // still hope for.
    std::optional<SearchProgress> progress_;
    bool outlookAnnounced_ = false;
    std::optional<CursorBlinkPause> blinkPause_;
    QElapsedTimer sinceStart_;
    // Whether the window shows that a calculation takes long, with "abbrechen" to stop it.
    bool working_ = false;
    QTimer* workingDelay_;
    QTimer* workingUpdate_;
    QShortcut* escape_;
};

}  // namespace teilerwerk
