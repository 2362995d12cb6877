#include "ui/teilerwerk_window.h"

#include "calc/calculate.h"
#include "host/calculation_threads.h"
#include "ui/accessible_roles.h"
#include "ui/announcer.h"
#include "ui/click_label.h"
#include "ui/icons/window_icon.h"
#include "ui/text_fit.h"
#include "ui/twips.h"
#include "ui/working_text.h"

#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace teilerwerk {
namespace {

// The faces are named outright so that the captions fit as drawn. Where one is missing, a face cut
// to the same widths stands in before any other: FreeSans comes from Nimbus Sans, a Helvetica, as
// wide as Liberation Sans, Arimo and Arial; Liberation Serif is as wide as Tinos, Times New Roman,
// Nimbus Roman and FreeSerif. Only then does the nearest face of the same kind stand in.
const QStringList SansFaces = {QStringLiteral("FreeSans"), QStringLiteral("Nimbus Sans"),
    QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial")};
const QStringList SerifFaces = {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"),
    QStringLiteral("Times New Roman"), QStringLiteral("Nimbus Roman"), QStringLiteral("FreeSerif")};
constexpr int PointSize = 12;

// An answer that comes sooner shows as if the window had waited for it; only a calculation that
// takes longer shows that it runs, and then says what it does about once a second.
constexpr std::chrono::milliseconds WorkingDelay(400);
constexpr std::chrono::milliseconds WorkingUpdateInterval(1000);

const QString CalculateCaption = QStringLiteral("berechnen");
const QString StopCaption = QStringLiteral("abbrechen");
const QString Prompt = QStringLiteral("Ganzzahl  maximal ca. 10 Stellen eingeben:");
const QString Notice = QStringLiteral("Die Rechnung kann bei großen Zahlen sehr lange dauern. "
                                      "Das Erbnis gilt erst dann, wenn oben der Cursor blinkt.");

const QColor WindowGreen(0, 255, 0);
const QColor LightGreen(192, 255, 192);
const QColor Red(255, 0, 0);
// The labels' backgrounds are fixed, so their text keeps the colour they were designed with
// rather than a theme's, which may be light.
const QColor LabelText(0, 0, 0);

// The client area and every control, in twips.
const QRect ClientTwips(0, 0, 8250, 1545);
const QRect Label1Twips(120, 120, 4695, 375);
const QRect Text1Twips(4800, 120, 2055, 375);
const QRect Label2Twips(6840, 120, 1335, 375);
const QRect Text2Twips(120, 480, 8055, 495);
const QRect Label3Twips(120, 960, 8055, 615);

QFont Face(const QStringList& families, QFont::StyleHint kind)
{
    QFont font(families, PointSize, QFont::Normal);
    font.setStyleHint(kind);
    return font;
}

// Places a control at its fixed position in the window.
template <typename Control>
Control* Place(Control* control, const char* name, const QRect& twips, const QFont& font)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(PixelsFromTwips(twips, *control));
    control->setFont(font);
    return control;
}

// Sets only the given roles, so that every other colour keeps following the desktop's theme, also
// when it changes while the program runs.
void Colour(QWidget* widget, const QColor& background, const QColor& text = QColor())
{
    QPalette palette;
    palette.setColor(QPalette::Window, background);
    if (text.isValid()) {
        palette.setColor(QPalette::WindowText, text);
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

Teilerwerk::Teilerwerk(QWidget* parent, Calculation calculation)
    : QWidget(parent)
    , sans_(Face(SansFaces, QFont::SansSerif))
    , calculate_(std::move(calculation))
    , threads_(CalculationThreads())
{
    InstallAccessibleRoles();
    setObjectName(QStringLiteral("Teilerwerk"));
    setWindowTitle(QStringLiteral("Teilerwerk"));
    setWindowIcon(WindowIcon());
    Colour(this, WindowGreen);
    resize(PixelsFromTwips(ClientTwips, *this).size());

    const QFont serif = Face(SerifFaces, QFont::Serif);

    // The labels come first so that the text boxes, created later, lie in front where they overlap.
    Label1 = Place(new QLabel(Prompt, this), "Label1", Label1Twips, sans_);
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Colour(Label1, LightGreen, LabelText);
    FitCaption(*Label1);

    Label2 = Place(new ClickLabel(CalculateCaption, this), "Label2", Label2Twips, sans_);
    Label2->setAlignment(Qt::AlignCenter);
    Colour(Label2, Red, LabelText);
    FitCaption(*Label2);

    Label3 = Place(new QLabel(Notice, this), "Label3", Label3Twips, serif);
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label3->setWordWrap(true);
    Colour(Label3, WindowGreen, LabelText);
    FitCaption(*Label3);

    Text1 = Place(new QLineEdit(this), "Text1", Text1Twips, sans_);
    Text1->setMaxLength(std::numeric_limits<int>::max());
    Label1->setBuddy(Text1);

    // Qt keeps the CR LF as one line break.
    Text2 = Place(new QPlainTextEdit(QStringLiteral("Ergebnis\r\n"), this), "Text2", Text2Twips, sans_);
    Text2->setAccessibleName(QStringLiteral("Ergebnis"));
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A number too long for a line, such as a long part not yet split, breaks where the line ends.
    Text2->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Text2->setTabChangesFocus(true);

    announcer_ = new Announcer(this);

    setTabOrder(Text1, Label2);
    setTabOrder(Label2, Text2);
    Text1->setFocus();

    workingDelay_ = new QTimer(this);
    workingDelay_->setSingleShot(true);
    workingDelay_->setInterval(WorkingDelay);
    connect(workingDelay_, &QTimer::timeout, this, &Teilerwerk::ShowWorking);
    workingUpdate_ = new QTimer(this);
    workingUpdate_->setInterval(WorkingUpdateInterval);
    connect(workingUpdate_, &QTimer::timeout, this, &Teilerwerk::UpdateWorkingText);

    escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape_->setEnabled(false);
    connect(escape_, &QShortcut::activated, this, &Teilerwerk::StopCalculation);

    connect(Label2, &ClickLabel::clicked, this, &Teilerwerk::Press);
}

Teilerwerk::~Teilerwerk()
{
    // All of them stop at once, rather than one after the other.
    if (calculation_) {
        calculation_->Stop();
    }
}

Calculation Teilerwerk::DefaultCalculation()
{
    return [](FactorStore& store, std::string_view input, const SearchControl& control) {
        return Calculate(store, input, control);
    };
}

// "berechnen" starts a calculation, also in place of one that has not yet shown that it takes long;
// "abbrechen" stops the one that has.
void Teilerwerk::Press()
{
    if (working_) {
        StopCalculation();
    } else {
        StartCalculation();
    }
}

void Teilerwerk::StartCalculation()
{
    // The one before stops and ends beside the window, which does not wait for it. Should it have
    // sent word of its result already, that word finds this one, which has none yet, and is left out.
    if (calculation_) {
        calculation_->Stop();
        replaced_.push_back(std::move(calculation_));
    }
    const QByteArray input = Text1->text().toUtf8();
    progress_.reset();
    outlookAnnounced_ = false;
    // Only the name of the function crosses the threads through Qt's queue, which a thread sanitizer
    // cannot see into; the result itself waits in the calculation, under its lock.
    calculation_
        = std::make_unique<BackgroundCalculation>(calculate_, std::string(input.constData(), input.size()),
            threads_, [this] { QMetaObject::invokeMethod(this, "TakeResult", Qt::QueuedConnection); });
    if (!blinkPause_) {
        blinkPause_.emplace();
    }
    sinceStart_.start();
    workingDelay_->start();
    workingUpdate_->start();
    escape_->setEnabled(true);
}

void Teilerwerk::StopCalculation()
{
    if (calculation_) {
        calculation_->Stop();
    }
}

void Teilerwerk::ShowWorking()
{
    working_ = true;
    SetCaption(StopCaption);
    ShowProgress();
    // One announcement, as a second one at once would cut the first short.
    QString notice = LongCalculationNotice();
    const QString outlook = progress_ ? OutlookText(*progress_) : QString();
    if (!outlook.isEmpty()) {
        notice += QLatin1Char(' ') + outlook;
        outlookAnnounced_ = true;
    }
    announcer_->Announce(notice);
}

void Teilerwerk::UpdateWorkingText()
{
    if (!working_ || !calculation_) {
        return;
    }
    ShowProgress();
    // What the search can still hope for, once in a calculation, as soon as it knows.
    if (!outlookAnnounced_ && progress_) {
        const QString outlook = OutlookText(*progress_);
        if (!outlook.isEmpty()) {
            outlookAnnounced_ = true;
            announcer_->Announce(outlook);
        }
    }
}

void Teilerwerk::ShowProgress()
{
    // While the calculation hands over a report, the one before stands in.
    if (std::optional<SearchProgress> progress = calculation_->Progress()) {
        progress_ = progress;
    }
    const auto elapsed
        = std::chrono::seconds(std::lround(static_cast<double>(sinceStart_.elapsed()) / 1000.0));
    ShowText(WorkingText(elapsed, progress_));
}

void Teilerwerk::TakeResult()
{
    ForgetEnded();
    // A notice of a calculation that has been replaced since finds the new one still running.
    const std::optional<std::string> text = calculation_ ? calculation_->Result() : std::nullopt;
    if (!text) {
        return;
    }
    const QString result = QString::fromStdString(*text);
    calculation_.reset();
    workingDelay_->stop();
    workingUpdate_->stop();
    escape_->setEnabled(false);
    if (working_) {
        working_ = false;
        SetCaption(CalculateCaption);
    }
    ShowText(result);
    announcer_->Announce(result);
    // Last, as the notice says: the cursor blinks again once the result is valid.
    blinkPause_.reset();
}

// A calculation that has sent word of its result has done all it does, and its thread ends at once.
void Teilerwerk::ForgetEnded()
{
    std::erase_if(replaced_, [](const std::unique_ptr<BackgroundCalculation>& calculation) {
        return calculation->Result().has_value();
    });
}

void Teilerwerk::ShowText(const QString& text)
{
    Text2->setPlainText(text);
    // A long text is set smaller rather than wrapped out of sight, and a short one is back at full
    // size; only one too long even at the smallest size scrolls.
    const bool fits = FitText(*Text2, sans_);
    Text2->setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void Teilerwerk::SetCaption(const QString& caption)
{
    Label2->setFont(sans_);
    Label2->setText(caption);
    FitCaption(*Label2);
}

}  // namespace teilerwerk
