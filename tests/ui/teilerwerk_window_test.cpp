#include "ui/teilerwerk_window.h"

#include "calc/calculate.h"

#include "tests/ui/caption_alignment.h"
#include "tests/ui/contrast.h"
#include "tests/ui/shown_whole.h"
#include "ui/icons/teilerwerk.xpm"
#include "ui/twips.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleHints>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gmpxx.h>

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

using teilerwerk::Teilerwerk;

namespace {

// The contrast of the text in an area of a grab: the commonest colour is the background, and the
// pixel that stands out most from it is the ink at the heart of a glyph.
double TextContrast(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    double contrast = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        contrast = std::max(contrast, Contrast(background, it.key()));
    }
    return contrast;
}

// The size an answer is set at: the full 12 pt, smaller, or either, as the face and the DPI have it.
enum AnswerSize { FullSize, Smaller, EitherSize };

// A product of two primes of 50 digits, which no search splits while a test waits, and the same
// with the small factors of 600.
const QString LongNumber = QStringLiteral(
    "300000000000000000000000000000000000000000000000860000000000000000000000000000000000000000000000531");
const QString LongNumberTimes600 = QStringLiteral("180000000000000000000000000000000000000000000000516"
                                                  "000000000000000000000000000000000000000000000318600");
const QString Answer600 = QStringLiteral(" 2^ 3 *  3^ 1 *  5^ 2");
// A product of two primes of 75 digits, too long for the sieve.
const QString Number150
    = QStringLiteral("16701964278079022752053795917435705663150029039770230069030747118692936"
                     "1608318402588652711934201901418755506516185556924828475266434417078663538418581");

// Ample for any short answer, also under a sanitizer.
constexpr int AnswerTimeoutMs = 20000;
// Longer than the window waits before it shows that a calculation runs.
constexpr int PastTheWorkingDelayMs = 600;

// The notice's sign that the result box holds a valid result.
bool CursorBlinks() { return QGuiApplication::styleHints()->cursorFlashTime() > 0; }

QPalette DarkPalette()
{
    QPalette palette(QColor(53, 53, 53), QColor(42, 42, 42));
    palette.setColor(QPalette::WindowText, QColor(238, 238, 236));
    palette.setColor(QPalette::Text, QColor(238, 238, 236));
    palette.setColor(QPalette::ButtonText, QColor(238, 238, 236));
    palette.setColor(QPalette::Base, QColor(45, 45, 45));
    return palette;
}

QPalette HighContrastPalette()
{
    QPalette palette(Qt::white, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Highlight, Qt::yellow);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    return palette;
}

}  // namespace

class TeilerwerkWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsSitWhereTheyBelong_data();
    void controlsSitWhereTheyBelong();
    void captionsFitTheirLabels_data();
    void captionsFitTheirLabels();
    void clientAreaFollowsTheDpi();
    void windowLooksAsDescribed();
    void textStandsOutUnderEveryTheme_data();
    void textStandsOutUnderEveryTheme();
    void startsEmptyWithTheFocusInTheInputBox();
    void tabGoesFromTheInputToBerechnenToTheResult();
    void keyOnBerechnenCalculates_data();
    void keyOnBerechnenCalculates();
    void focusOnBerechnenIsDrawn();
    void everyAnswerShowsWhole_data();
    void everyAnswerShowsWhole();
    void resultBoxWrapsWhatIsTyped();
    void twipsRoundEachEdge_data();
    void twipsRoundEachEdge();
    void clickShowsTheResult_data();
    void clickShowsTheResult();
    void onlyALeftClickInsideTheLabelCalculates();
    void enterStartsNothing();
    void resizingMovesNothing();
    void nextClickReplacesWhatWasTypedIntoTheResult();
    void inputBoxTakesTextOfAnyLength();
    void numberPastedOverTwoLinesIsReadWhole_data();
    void numberPastedOverTwoLinesIsReadWhole();
    void screenReaderSeesWhatEachControlIs_data();
    void screenReaderSeesWhatEachControlIs();
    void screenReaderPressesBerechnenLikeAClick();
    void aShortAnswerShowsNothingBefore();
    void aLongCalculationShowsWhatItDoes();
    void aLongCalculationStops_data();
    void aLongCalculationStops();
    void aClickBeforeTheWorkingTextReplacesTheCalculation_data();
    void aClickBeforeTheWorkingTextReplacesTheCalculation();
    void anAnswerTooLongToFitScrollsAndCopiesWhole_data();
    void anAnswerTooLongToFitScrollsAndCopiesWhole();
    void aPartBeyondTheSieveSaysWhatTheCurvesLookFor();
    void aFaultEndsTheCalculationWithWhatItFound_data();
    void aFaultEndsTheCalculationWithWhatItFound();

private:
    template <typename Control> Control* Find(const char* name) const
    {
        auto* control = window_->findChild<Control*>(QString::fromLatin1(name));
        if (!control) {
            qFatal("no control named %s", name);
        }
        return control;
    }

    QString ClickFor(const QString& input);
    QString AnswerShown() const;

    std::unique_ptr<Teilerwerk> window_;
};

void TeilerwerkWindowTest::init()
{
    window_ = std::make_unique<Teilerwerk>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void TeilerwerkWindowTest::cleanup() { window_.reset(); }

QString TeilerwerkWindowTest::ClickFor(const QString& input)
{
    Find<QLineEdit>("Text1")->setText(input);
    QTest::mouseClick(Find<QWidget>("Label2"), Qt::LeftButton);
    return AnswerShown();
}

// The result box's text once the cursor blinks again, as the notice tells the user to wait for.
QString TeilerwerkWindowTest::AnswerShown() const
{
    if (!QTest::qWaitFor(CursorBlinks, AnswerTimeoutMs)) {
        return QStringLiteral("<no answer: the cursor does not blink>");
    }
    return Find<QPlainTextEdit>("Text2")->toPlainText();
}

void TeilerwerkWindowTest::controlsSitWhereTheyBelong_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<Qt::Alignment>("alignment");

    // Twips become pixels at the screen's logical DPI: 96 unless Qt's own scaling is off.
    const QColor none;
    const Qt::Alignment prompt = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment notice = Qt::AlignHCenter | Qt::AlignTop;
    const Qt::Alignment noCaption;
    if (QGuiApplication::primaryScreen()->logicalDotsPerInchX() == 144) {
        QTest::newRow("144 dpi: Label1")
            << 144 << "Label1" << QRect(12, 12, 470, 38) << "FreeSans" << QColor(192, 255, 192) << prompt;
        QTest::newRow("144 dpi: Text1")
            << 144 << "Text1" << QRect(480, 12, 206, 38) << "FreeSans" << none << noCaption;
        QTest::newRow("144 dpi: Label2") << 144 << "Label2" << QRect(684, 12, 134, 38) << "FreeSans"
                                         << QColor(255, 0, 0) << Qt::Alignment(Qt::AlignCenter);
        QTest::newRow("144 dpi: Text2")
            << 144 << "Text2" << QRect(12, 48, 806, 50) << "FreeSans" << none << noCaption;
        QTest::newRow("144 dpi: Label3")
            << 144 << "Label3" << QRect(12, 96, 806, 62) << "Liberation Serif" << QColor(0, 255, 0) << notice;
        return;
    }
    QTest::newRow("Label1") << 96 << "Label1" << QRect(8, 8, 313, 25) << "FreeSans" << QColor(192, 255, 192)
                            << prompt;
    QTest::newRow("Text1") << 96 << "Text1" << QRect(320, 8, 137, 25) << "FreeSans" << none << noCaption;
    QTest::newRow("Label2") << 96 << "Label2" << QRect(456, 8, 89, 25) << "FreeSans" << QColor(255, 0, 0)
                            << Qt::Alignment(Qt::AlignCenter);
    QTest::newRow("Text2") << 96 << "Text2" << QRect(8, 32, 537, 33) << "FreeSans" << none << noCaption;
    QTest::newRow("Label3") << 96 << "Label3" << QRect(8, 64, 537, 41) << "Liberation Serif"
                            << QColor(0, 255, 0) << notice;
}

void TeilerwerkWindowTest::controlsSitWhereTheyBelong()
{
    QFETCH(int, dpi);
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, family);
    QFETCH(QColor, background);
    QFETCH(Qt::Alignment, alignment);

    QCOMPARE(window_->logicalDpiX(), dpi);
    const QWidget* control = Find<QWidget>(name.toLatin1().constData());
    QCOMPARE(control->geometry(), geometry);
    const QFontInfo font(control->font());
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pointSize(), 12);
    QCOMPARE(font.weight(), int(QFont::Normal));
    QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
    if (background.isValid()) {
        QCOMPARE(control->palette().color(QPalette::Window), background);
    }
    if (alignment) {
        const QString misaligned = CaptionMisaligned(*Find<QLabel>(name.toLatin1().constData()), alignment);
        QVERIFY2(misaligned.isEmpty(), qPrintable(misaligned));
    }
}

void TeilerwerkWindowTest::captionsFitTheirLabels_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Label1") << "Label1";
    QTest::newRow("Label2") << "Label2";
    QTest::newRow("Label3") << "Label3";
}

void TeilerwerkWindowTest::captionsFitTheirLabels()
{
    QFETCH(QString, name);
    const QString overflow = CaptionOverflow(*Find<QLabel>(name.toLatin1().constData()), *window_);
    QVERIFY2(overflow.isEmpty(), qPrintable(overflow));
}

void TeilerwerkWindowTest::clientAreaFollowsTheDpi()
{
    const QSize expected = window_->logicalDpiX() == 144 ? QSize(825, 155) : QSize(550, 103);
    QCOMPARE(window_->size(), expected);
}

void TeilerwerkWindowTest::windowLooksAsDescribed()
{
    QCOMPARE(window_->windowTitle(), QStringLiteral("Teilerwerk"));
    QCOMPARE(window_->palette().color(QPalette::Window), QColor(0, 255, 0));
    QVERIFY(window_->autoFillBackground());
    // The 16-colour image itself at 32 px, and the desktop's icon at the other sizes it comes in.
    const QIcon icon = window_->windowIcon();
    QCOMPARE(icon.pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32),
        QImage(teilerwerk_xpm).convertToFormat(QImage::Format_ARGB32));
    QList<QSize> sizes = icon.availableSizes();
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    QCOMPARE(sizes, (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    QCOMPARE(Find<QLabel>("Label1")->text(), QStringLiteral("Ganzzahl  maximal ca. 10 Stellen eingeben:"));
    QCOMPARE(Find<QLabel>("Label2")->text(), QStringLiteral("berechnen"));
    QVERIFY(Find<QLabel>("Label3")->wordWrap());
    QVERIFY(Find<QLabel>("Label3")->text().contains(QStringLiteral("bei großen Zahlen")));
    // Where a text box and a label overlap, the text box lies in front.
    QCOMPARE(window_->childAt(456, 20), Find<QLineEdit>("Text1"));
    const QWidget* text2 = Find<QPlainTextEdit>("Text2");
    const QWidget* atOverlap = window_->childAt(100, 64);
    QVERIFY(atOverlap == text2 || text2->isAncestorOf(atOverlap));
}

void TeilerwerkWindowTest::textStandsOutUnderEveryTheme_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QString>("name");
    const QList<std::pair<const char*, QPalette>> themes{
        {"light", QApplication::style()->standardPalette()},
        {"dark", DarkPalette()},
        {"high contrast", HighContrastPalette()},
    };
    for (const auto& [theme, palette] : themes) {
        for (const char* name : {"Label1", "Text1", "Label2", "Text2", "Label3"}) {
            QTest::addRow("%s: %s", theme, name) << palette << QString::fromLatin1(name);
        }
    }
}

void TeilerwerkWindowTest::textStandsOutUnderEveryTheme()
{
    QFETCH(QPalette, palette);
    QFETCH(QString, name);
    const QPalette original = QApplication::palette();
    const auto restore = qScopeGuard([&original] { QApplication::setPalette(original); });
    // Switched while the window is open, as a desktop does when its theme changes.
    QApplication::setPalette(palette);
    QTRY_COMPARE(window_->palette().color(QPalette::Base), palette.color(QPalette::Base));
    Find<QLineEdit>("Text1")->setText(QStringLiteral("600"));

    const QWidget* control = Find<QWidget>(name.toLatin1().constData());
    // Inside the control's frame, and clear of the neighbours that overlap its edges.
    const QRect inside = control->contentsRect().adjusted(3, 3, -3, -3).translated(control->pos());
    const double contrast = TextContrast(window_->grab(inside & window_->rect()).toImage());
    qInfo("contrast %.2f:1", contrast);
    QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("contrast %1:1").arg(contrast, 0, 'f', 2)));
}

void TeilerwerkWindowTest::startsEmptyWithTheFocusInTheInputBox()
{
    auto* text1 = Find<QLineEdit>("Text1");
    auto* text2 = Find<QPlainTextEdit>("Text2");
    QVERIFY(text1->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), text1);
    QCOMPARE(text2->toPlainText(), QStringLiteral("Ergebnis\n"));
    QVERIFY(!text2->isReadOnly());
    QCOMPARE(text2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(text2->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void TeilerwerkWindowTest::tabGoesFromTheInputToBerechnenToTheResult()
{
    QWidget* const order[]
        = {Find<QLineEdit>("Text1"), Find<QWidget>("Label2"), Find<QPlainTextEdit>("Text2")};
    for (int step = 1; step <= 3; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[step % 3]);
    }
    for (int step = 2; step >= 0; --step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), order[step]);
    }
    // Tab left the result box rather than going into its text.
    QCOMPARE(Find<QPlainTextEdit>("Text2")->toPlainText(), QStringLiteral("Ergebnis\n"));
}

void TeilerwerkWindowTest::keyOnBerechnenCalculates_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

void TeilerwerkWindowTest::keyOnBerechnenCalculates()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    auto* label2 = Find<QWidget>("Label2");
    auto* text2 = Find<QPlainTextEdit>("Text2");
    QTest::keyClicks(Find<QLineEdit>("Text1"), QStringLiteral("600"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), label2);

    QTest::keyClick(label2, Qt::Key_A);
    QVERIFY(CursorBlinks());
    QCOMPARE(text2->toPlainText(), QStringLiteral("Ergebnis\n"));
    QTest::keyPress(label2, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(AnswerShown(), Answer600);
    QCOMPARE(QApplication::focusWidget(), label2);

    // Held down, the key presses once: its repeats calculate nothing, neither those Qt marks as such
    // nor the release and new press at once in which X repeats a key where Qt has lost the mark.
    auto* text1 = Find<QLineEdit>("Text1");
    text1->setText(QStringLiteral("41"));
    const auto send = [&](QEvent::Type type, bool markedAsRepeat) {
        QKeyEvent event(type, key, Qt::KeyboardModifiers(modifiers), QString(), markedAsRepeat);
        QApplication::sendEvent(label2, &event);
    };
    send(QEvent::KeyPress, true);
    send(QEvent::KeyRelease, true);
    send(QEvent::KeyPress, true);
    send(QEvent::KeyPress, false);
    send(QEvent::KeyRelease, false);
    send(QEvent::KeyPress, false);
    QVERIFY(CursorBlinks());
    QCOMPARE(text2->toPlainText(), Answer600);

    // Let go of, also while the focus is elsewhere, and pressed again as a person does, a moment
    // later, it presses again.
    constexpr int MomentMs = 250;
    QTest::keyClick(label2, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyRelease(text1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTest::keyClick(text1, Qt::Key_Tab);
    QTest::qWait(MomentMs);
    QTest::keyPress(label2, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(AnswerShown(), QStringLiteral("dies ist eine Primzahl"));
    text1->setText(QStringLiteral("12"));
    QTest::keyRelease(label2, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTest::qWait(MomentMs);
    QTest::keyClick(label2, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(AnswerShown(), QStringLiteral(" 2^ 2 *  3^ 1"));
}

void TeilerwerkWindowTest::focusOnBerechnenIsDrawn()
{
    auto* label2 = Find<QWidget>("Label2");
    // Where the focus frame runs down the label's left side.
    const QPoint onTheFrame(3, label2->height() / 2);
    const QRgb red = qRgb(255, 0, 0);
    QCOMPARE(label2->grab().toImage().pixel(onTheFrame), red);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), label2);
    const double contrast = Contrast(label2->grab().toImage().pixel(onTheFrame), red);
    qInfo("focus frame against the red: %.2f:1", contrast);
    QVERIFY2(contrast >= 3.0, qPrintable(QStringLiteral("contrast %1:1").arg(contrast, 0, 'f', 2)));
}

void TeilerwerkWindowTest::everyAnswerShowsWhole_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("size");
    QTest::newRow("13 prime factors") << "304250263527210" << int(Smaller);
    // About as wide as the box at some size: measured on a line any wider than the box lays its text
    // out on, they keep that size, and their last factor wraps onto a line out of sight.
    QTest::newRow("9 factors, a line wide") << "6064642338162727" << int(EitherSize);
    QTest::newRow("11 factors, a line wide") << "2052615577719070" << int(EitherSize);
    QTest::newRow("13 factors, the last of 4 digits") << "9001355357524530" << int(Smaller);
    QTest::newRow("the longest answer below 2^53") << "8816852645991390" << int(Smaller);
    QTest::newRow("2^100 times the odd primes to 43")
        << "8292185127367091660084631382580860082077040640" << int(Smaller);
    QTest::newRow("the longest answer: the primes to 43 and 1409") << "18433610716323072270" << int(Smaller);
    QTest::newRow("2^52, short again") << "4503599627370496" << int(FullSize);
}

void TeilerwerkWindowTest::everyAnswerShowsWhole()
{
    QFETCH(QString, input);
    QFETCH(int, size);
    auto* text2 = Find<QPlainTextEdit>("Text2");
    const QRect geometry = text2->geometry();
    ClickFor(QStringLiteral("9001355357524530"));
    const QString answer = ClickFor(input);
    QTRY_VERIFY2(TextOverflow(*text2).isEmpty(), qPrintable(TextOverflow(*text2)));
    qInfo("%s: %lld characters at %.1f pt", qPrintable(input), answer.size(), text2->font().pointSizeF());
    if (size != EitherSize) {
        QCOMPARE(text2->font().pointSizeF() == 12.0, size == FullSize);
    }
    QCOMPARE(text2->verticalScrollBar()->value(), 0);
    QCOMPARE(text2->geometry(), geometry);
}

void TeilerwerkWindowTest::resultBoxWrapsWhatIsTyped()
{
    auto* text2 = Find<QPlainTextEdit>("Text2");
    text2->setFocus();
    QTest::keyClicks(text2,
        QStringLiteral("Ein Satz, der weit langer ist, als eine Zeile des Ergebnisfeldes es erlaubt."));
    const QTextBlock typed = text2->textCursor().block();
    QVERIFY(typed.layout()->lineCount() > 1);
    QCOMPARE(text2->horizontalScrollBar()->maximum(), 0);
}

void TeilerwerkWindowTest::twipsRoundEachEdge_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QRect>("pixels");
    // Text2 at 100 dpi: its size alone would round to 559x34 and leave a gap to Label3 below it.
    QTest::newRow("Text2 at 100 dpi") << 100 << QRect(120, 480, 8055, 495) << QRect(8, 33, 560, 35);
    QTest::newRow("Text2 at 96 dpi") << 96 << QRect(120, 480, 8055, 495) << QRect(8, 32, 537, 33);
    QTest::newRow("Label3 at 144 dpi") << 144 << QRect(120, 960, 8055, 615) << QRect(12, 96, 806, 62);
}

void TeilerwerkWindowTest::twipsRoundEachEdge()
{
    QFETCH(int, dpi);
    QFETCH(QRect, twips);
    QFETCH(QRect, pixels);
    QImage device(1, 1, QImage::Format_RGB32);
    // Dots per metre, rounded so that the device reports dpi as its logical DPI.
    const int dotsPerMetre = qRound(dpi / 0.0254);
    device.setDotsPerMeterX(dotsPerMetre);
    device.setDotsPerMeterY(dotsPerMetre);
    QCOMPARE(device.logicalDpiX(), dpi);
    QCOMPARE(teilerwerk::PixelsFromTwips(twips, device), pixels);
}

void TeilerwerkWindowTest::clickShowsTheResult_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("result");
    QTest::newRow("factors") << QStringLiteral("600") << QStringLiteral(" 2^ 3 *  3^ 1 *  5^ 2");
    QTest::newRow("prime") << QStringLiteral("41") << QStringLiteral("dies ist eine Primzahl");
    QTest::newRow("invalid") << "2.5" << QStringLiteral("Eingabe unzulässig");
    QTest::newRow("non-ASCII after the number") << QStringLiteral("600ä") << " 2^ 3 *  3^ 1 *  5^ 2";
}

void TeilerwerkWindowTest::clickShowsTheResult()
{
    QFETCH(QString, input);
    QFETCH(QString, result);
    QCOMPARE(ClickFor(input), result);
    QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>("Text1"));
    QCOMPARE(ClickFor(input), result);
}

void TeilerwerkWindowTest::onlyALeftClickInsideTheLabelCalculates()
{
    auto* label2 = Find<QWidget>("Label2");
    auto* text2 = Find<QPlainTextEdit>("Text2");
    Find<QLineEdit>("Text1")->setText(QStringLiteral("600"));

    QTest::mouseClick(label2, Qt::RightButton);
    QTest::mouseClick(label2, Qt::MiddleButton);
    QTest::mousePress(label2, Qt::LeftButton);
    QTest::mouseRelease(label2, Qt::LeftButton, {}, QPoint(-5, 5));
    QVERIFY(CursorBlinks());
    QCOMPARE(text2->toPlainText(), QStringLiteral("Ergebnis\n"));

    QTest::mouseClick(label2, Qt::LeftButton);
    QCOMPARE(AnswerShown(), Answer600);
}

void TeilerwerkWindowTest::enterStartsNothing()
{
    auto* text1 = Find<QLineEdit>("Text1");
    QTest::keyClicks(text1, QStringLiteral("600"));
    QTest::keyClick(text1, Qt::Key_Return);
    QTest::keyClick(text1, Qt::Key_Enter);
    QVERIFY(CursorBlinks());
    QCOMPARE(Find<QPlainTextEdit>("Text2")->toPlainText(), QStringLiteral("Ergebnis\n"));
}

void TeilerwerkWindowTest::resizingMovesNothing()
{
    QList<QRect> before;
    const auto controls = window_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (const QWidget* control : controls) {
        before.append(control->geometry());
    }
    window_->resize(900, 400);
    QTRY_COMPARE(window_->size(), QSize(900, 400));
    for (qsizetype i = 0; i < controls.size(); ++i) {
        QCOMPARE(controls[i]->geometry(), before[i]);
    }
}

void TeilerwerkWindowTest::nextClickReplacesWhatWasTypedIntoTheResult()
{
    auto* text2 = Find<QPlainTextEdit>("Text2");
    QCOMPARE(ClickFor(QStringLiteral("12")), QStringLiteral(" 2^ 2 *  3^ 1"));
    text2->setFocus();
    QTest::keyClicks(text2, QStringLiteral(" getippt"));
    QTest::keyClick(text2, Qt::Key_Return);
    QTest::keyClicks(text2, QStringLiteral("zweite Zeile"));
    QVERIFY(text2->toPlainText().contains(QStringLiteral("getippt")));
    QCOMPARE(ClickFor(QStringLiteral("12")), QStringLiteral(" 2^ 2 *  3^ 1"));
}

void TeilerwerkWindowTest::inputBoxTakesTextOfAnyLength()
{
    const QString longText = QString(40000, QLatin1Char(' ')) + QStringLiteral("600");
    QCOMPARE(ClickFor(longText), QStringLiteral(" 2^ 3 *  3^ 1 *  5^ 2"));
    QCOMPARE(Find<QLineEdit>("Text1")->text().size(), longText.size());
}

void TeilerwerkWindowTest::numberPastedOverTwoLinesIsReadWhole_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("LF") << QStringLiteral("6\n00");
    QTest::newRow("CR LF") << QStringLiteral("6\r\n00");
}

void TeilerwerkWindowTest::numberPastedOverTwoLinesIsReadWhole()
{
    QFETCH(QString, clipboard);
    QApplication::clipboard()->setText(clipboard);
    auto* text1 = Find<QLineEdit>("Text1");
    text1->paste();
    QTest::mouseClick(Find<QWidget>("Label2"), Qt::LeftButton);
    QCOMPARE(AnswerShown(), Answer600);
}

void TeilerwerkWindowTest::screenReaderSeesWhatEachControlIs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("accessibleName");
    QTest::newRow("window") << "Teilerwerk" << int(QAccessible::Window) << "Teilerwerk";
    QTest::newRow("Text1") << "Text1" << int(QAccessible::EditableText)
                           << "Ganzzahl  maximal ca. 10 Stellen eingeben:";
    QTest::newRow("Label2") << "Label2" << int(QAccessible::Button) << "berechnen";
    QTest::newRow("Text2") << "Text2" << int(QAccessible::EditableText) << "Ergebnis";
}

void TeilerwerkWindowTest::screenReaderSeesWhatEachControlIs()
{
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QString, accessibleName);
    QWidget* control
        = name == window_->objectName() ? window_.get() : Find<QWidget>(name.toLatin1().constData());
    const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible);
    QCOMPARE(int(accessible->role()), role);
    QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
}

void TeilerwerkWindowTest::screenReaderPressesBerechnenLikeAClick()
{
    auto* label2 = Find<QWidget>("Label2");
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(label2)->actionInterface();
    QVERIFY(actions);

    // First, so that a screen reader's default action presses it.
    QCOMPARE(actions->actionNames().value(0), QAccessibleActionInterface::pressAction());

    Find<QLineEdit>("Text1")->setText(QStringLiteral("600"));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(AnswerShown(), Answer600);
    // The press leaves the focus where it was, in the input box.
    QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>("Text1"));
}

void TeilerwerkWindowTest::aShortAnswerShowsNothingBefore()
{
    auto* text2 = Find<QPlainTextEdit>("Text2");
    QStringList shown;
    connect(text2, &QPlainTextEdit::textChanged, this, [&shown, text2] { shown << text2->toPlainText(); });
    QCOMPARE(ClickFor(QStringLiteral("600")), Answer600);
    // Nor anything after it, once the window would have shown that a calculation runs.
    QTest::qWait(PastTheWorkingDelayMs);
    shown.removeDuplicates();
    QCOMPARE(shown, QStringList{Answer600});
    QCOMPARE(Find<QLabel>("Label2")->text(), QStringLiteral("berechnen"));
}

void TeilerwerkWindowTest::aLongCalculationShowsWhatItDoes()
{
    auto* text2 = Find<QPlainTextEdit>("Text2");
    Find<QLineEdit>("Text1")->setText(LongNumber);
    QTest::mouseClick(Find<QWidget>("Label2"), Qt::LeftButton);

    QTRY_COMPARE(Find<QLabel>("Label2")->text(), QStringLiteral("abbrechen"));
    QVERIFY2(text2->toPlainText().startsWith(QStringLiteral("Die Rechnung läuft")),
        qPrintable(text2->toPlainText()));
    QVERIFY(!CursorBlinks());
    // The time so far, the part being split and the curves, as they move on.
    QTRY_VERIFY2_WITH_TIMEOUT(text2->toPlainText().contains(QStringLiteral("Die Rechnung läuft seit ")),
        qPrintable(text2->toPlainText()), AnswerTimeoutMs);
    QTRY_VERIFY2_WITH_TIMEOUT(
        text2->toPlainText().contains(
            QStringLiteral("Zerlegt wird ein Teil mit 99 Stellen: elliptische Kurven mit der Schranke ")),
        qPrintable(text2->toPlainText()), AnswerTimeoutMs);
    const QString before = text2->toPlainText();
    QTRY_VERIFY_WITH_TIMEOUT(text2->toPlainText() != before, AnswerTimeoutMs);
    QVERIFY2(TextOverflow(*text2).isEmpty(), qPrintable(TextOverflow(*text2)));
    QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>("Text1"));
}

// How a long calculation is stopped, with where the keyboard focus is.
enum class StopBy { EscapeInTheInputBox, EscapeOnTheLabel, Click, SpaceOnTheLabel };

void TeilerwerkWindowTest::aLongCalculationStops_data()
{
    QTest::addColumn<StopBy>("stopBy");
    QTest::addColumn<QString>("focus");
    QTest::newRow("Escape in the input box") << StopBy::EscapeInTheInputBox << "Text1";
    QTest::newRow("Escape on the label") << StopBy::EscapeOnTheLabel << "Label2";
    QTest::newRow("a click on the label") << StopBy::Click << "Text1";
    QTest::newRow("Space on the label") << StopBy::SpaceOnTheLabel << "Label2";
}

void TeilerwerkWindowTest::aLongCalculationStops()
{
    QFETCH(StopBy, stopBy);
    QFETCH(QString, focus);
    auto* label2 = Find<QLabel>("Label2");
    auto* text2 = Find<QPlainTextEdit>("Text2");
    QWidget* const focused = Find<QWidget>(focus.toLatin1().constData());
    Find<QLineEdit>("Text1")->setText(LongNumberTimes600);
    focused->setFocus();
    if (focused == label2) {
        QTest::keyClick(label2, Qt::Key_Space);
    } else {
        QTest::mouseClick(label2, Qt::LeftButton);
    }
    QTRY_COMPARE(label2->text(), QStringLiteral("abbrechen"));
    QVERIFY(!CursorBlinks());

    switch (stopBy) {
    case StopBy::EscapeInTheInputBox:
    case StopBy::EscapeOnTheLabel:
        QTest::keyClick(focused, Qt::Key_Escape);
        break;
    case StopBy::Click:
        QTest::mouseClick(label2, Qt::LeftButton);
        break;
    case StopBy::SpaceOnTheLabel:
        QTest::keyClick(label2, Qt::Key_Space);
        break;
    }
    // The factors found so far, and the part not yet split, whole.
    const QString stopped = AnswerShown();
    QVERIFY2(stopped.startsWith(QStringLiteral("Rechnung abgebrochen. Gefundene Primfaktoren:")),
        qPrintable(stopped));
    QVERIFY2(stopped.endsWith(QStringLiteral(" 2^ 3 *  3^ 1 *  5^ 2. Noch nicht zerlegt: ") + LongNumber),
        qPrintable(stopped));
    QCOMPARE(label2->text(), QStringLiteral("berechnen"));
    QCOMPARE(QApplication::focusWidget(), focused);
    QVERIFY2(TextOverflow(*text2).isEmpty(), qPrintable(TextOverflow(*text2)));
    QCOMPARE(ClickFor(QStringLiteral("600")), Answer600);
}

void TeilerwerkWindowTest::aClickBeforeTheWorkingTextReplacesTheCalculation_data()
{
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("answer");
    QTest::newRow("another number") << "600" << Answer600;
    // The second click of a double click starts the same again rather than stopping it.
    QTest::newRow("the same number") << LongNumber << "Die Rechnung läuft";
}

void TeilerwerkWindowTest::aClickBeforeTheWorkingTextReplacesTheCalculation()
{
    QFETCH(QString, second);
    QFETCH(QString, answer);
    auto* text1 = Find<QLineEdit>("Text1");
    auto* label2 = Find<QLabel>("Label2");
    auto* text2 = Find<QPlainTextEdit>("Text2");
    text1->setText(LongNumber);
    QTest::mouseClick(label2, Qt::LeftButton);
    text1->setText(second);
    QTest::mouseClick(label2, Qt::LeftButton);
    QTest::qWait(PastTheWorkingDelayMs);
    QTRY_VERIFY2_WITH_TIMEOUT(
        text2->toPlainText().startsWith(answer), qPrintable(text2->toPlainText()), AnswerTimeoutMs);
    // The first calculation's stopped text never shows.
    QTest::qWait(PastTheWorkingDelayMs);
    QVERIFY2(text2->toPlainText().startsWith(answer), qPrintable(text2->toPlainText()));
}

void TeilerwerkWindowTest::anAnswerTooLongToFitScrollsAndCopiesWhole_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("answer");
    // The product of the first 300 primes, whose answer has more than 2,000 characters.
    mpz_class product = 1;
    QString factors;
    mpz_class prime = 2;
    for (int count = 0; count < 300; ++count, mpz_nextprime(prime.get_mpz_t(), prime.get_mpz_t())) {
        product *= prime;
        factors += QStringLiteral("%1 %2^ 1")
                       .arg(count == 0 ? "" : " * ", QString::fromStdString(prime.get_str()));
    }
    QTest::newRow("300 primes") << QString::fromStdString(product.get_str()) << factors;
    // A prime of 300 digits, too long for a line even at the smallest size.
    mpz_class longPrime;
    mpz_ui_pow_ui(longPrime.get_mpz_t(), 10, 299);
    longPrime += 669;
    const mpz_class square = longPrime * longPrime;
    QTest::newRow("the square of a prime of 300 digits") << QString::fromStdString(
        square.get_str()) << QStringLiteral(" %1^ 2").arg(longPrime.get_str().c_str());
}

void TeilerwerkWindowTest::anAnswerTooLongToFitScrollsAndCopiesWhole()
{
    QFETCH(QString, input);
    QFETCH(QString, answer);
    auto* text2 = Find<QPlainTextEdit>("Text2");
    QCOMPARE(ClickFor(input), answer);
    QVERIFY(text2->verticalScrollBar()->isVisible());
    QVERIFY(text2->verticalScrollBar()->maximum() > 0);
    QCOMPARE(text2->verticalScrollBar()->value(), 0);
    // Scrolled down, the end of the answer shows, with no more than the box's width.
    QTextCursor end = text2->textCursor();
    end.movePosition(QTextCursor::End);
    text2->setTextCursor(end);
    text2->ensureCursorVisible();
    QVERIFY(text2->viewport()->rect().contains(text2->cursorRect()));
    QCOMPARE(text2->horizontalScrollBar()->maximum(), 0);

    text2->selectAll();
    text2->copy();
    QCOMPARE(QApplication::clipboard()->text(), answer);

    // A short answer fits again, and the scroll bar goes.
    QCOMPARE(ClickFor(QStringLiteral("600")), Answer600);
    QVERIFY(!text2->verticalScrollBar()->isVisible());
    QCOMPARE(text2->font().pointSizeF(), 12.0);
}

void TeilerwerkWindowTest::aPartBeyondTheSieveSaysWhatTheCurvesLookFor()
{
    auto* text2 = Find<QPlainTextEdit>("Text2");
    Find<QLineEdit>("Text1")->setText(Number150);
    QTest::mouseClick(Find<QWidget>("Label2"), Qt::LeftButton);
    QTRY_VERIFY2_WITH_TIMEOUT(text2->toPlainText().contains(
                                  QStringLiteral("Der Teil mit 150 Stellen ist zu lang für das quadratische "
                                                 "Sieb; elliptische Kurven suchen Faktoren bis "
                                                 "etwa ")),
        qPrintable(text2->toPlainText()), AnswerTimeoutMs);
    QVERIFY2(
        text2->toPlainText().contains(QStringLiteral("Ist der Teil das Produkt zweier großer Primzahlen, "
                                                     "zerlegt dieses Programm ihn nicht. Esc bricht ab.")),
        qPrintable(text2->toPlainText()));
    QVERIFY2(TextOverflow(*text2).isEmpty(), qPrintable(TextOverflow(*text2)));
    QTest::keyClick(Find<QLineEdit>("Text1"), Qt::Key_Escape);
    QCOMPARE(AnswerShown(), QStringLiteral("Rechnung abgebrochen. Noch nicht zerlegt: ") + Number150);
}

// A calculation that a fault ends: memory that runs out once the curves have begun, after the
// factors of 600 were found, and an exception that leaves the calculation itself.
void TeilerwerkWindowTest::aFaultEndsTheCalculationWithWhatItFound_data()
{
    QTest::addColumn<bool>("fromTheSearch");
    QTest::addColumn<QString>("answer");
    QTest::newRow("memory runs out in the search")
        << true
        << QStringLiteral(
               "Rechnung abgebrochen, weil der Arbeitsspeicher nicht reichte. Gefundene Primfaktoren: 2^ 3 "
               "*  3^ 1 *  5^ 2. Noch nicht zerlegt: ")
            + LongNumber;
    QTest::newRow("an exception leaves the calculation")
        << false << QStringLiteral("Rechnung abgebrochen, weil ein unerwarteter Fehler auftrat.");
}

void TeilerwerkWindowTest::aFaultEndsTheCalculationWithWhatItFound()
{
    QFETCH(bool, fromTheSearch);
    QFETCH(QString, answer);
    // 600 is calculated as ever, to show that the window goes on afterwards.
    const teilerwerk::Calculation failing
        = [fromTheSearch](teilerwerk::FactorStore& store, std::string_view input,
              const teilerwerk::SearchControl& control) -> std::string {
        if (input == "600") {
            return teilerwerk::Calculate(store, input, control);
        }
        if (!fromTheSearch) {
            throw std::runtime_error("injected");
        }
        const teilerwerk::SearchControl runningOut(
            control.StopToken(),
            [](const teilerwerk::SearchProgress& progress) {
                if (progress.step == teilerwerk::SearchStep::Curves) {
                    throw std::bad_alloc();
                }
            },
            control.Threads());
        return teilerwerk::Calculate(store, input, runningOut);
    };
    window_ = std::make_unique<Teilerwerk>(nullptr, failing);
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));

    QCOMPARE(ClickFor(LongNumberTimes600), answer);
    QCOMPARE(Find<QLabel>("Label2")->text(), QStringLiteral("berechnen"));
    QCOMPARE(ClickFor(QStringLiteral("600")), Answer600);
}

QTEST_MAIN(TeilerwerkWindowTest)
#include "teilerwerk_window_test.moc"
