#pragma once

#include "calc/factor_store.h"

#include <QFont>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace teilerwerk {

class Announcer;
class ClickLabel;

// The program's one window: a prompt, the input box and the "berechnen" label in a row, the
// result box below them and a notice at the bottom. A click on "berechnen", or Space or Enter on it,
// factorises the number in the input box into the result box, whole, and has a screen reader speak
// the answer.
class Teilerwerk : public QWidget {
    Q_OBJECT

public:
    explicit Teilerwerk(QWidget* parent = nullptr);

private:
    void ShowResult();

    QLabel* Label1;
    ClickLabel* Label2;
    QLabel* Label3;
    QLineEdit* Text1;
    QPlainTextEdit* Text2;
    Announcer* announcer_;
    // The face of every control but the notice, at its full size.
    const QFont sans_;
    FactorStore store_{};
};

}  // namespace teilerwerk
