// The window on a machine without the faces it names: run with a fontconfig that offers only some
// faces, with the faces that must stand in named in STAND_IN_SANS and STAND_IN_SERIF, and the sizes
// the prompt and "berechnen" must be set at in PROMPT_POINT_SIZE and BUTTON_POINT_SIZE.
#include "ui/teilerwerk_window.h"

#include "tests/ui/caption_alignment.h"
#include "tests/ui/shown_whole.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using teilerwerk::Teilerwerk;

class MissingFacesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("STAND_IN_SANS")
                && !qEnvironmentVariableIsEmpty("STAND_IN_SERIF")
                && !qEnvironmentVariableIsEmpty("PROMPT_POINT_SIZE")
                && !qEnvironmentVariableIsEmpty("BUTTON_POINT_SIZE"),
            "STAND_IN_SANS and STAND_IN_SERIF name the faces that must stand in, PROMPT_POINT_SIZE and "
            "BUTTON_POINT_SIZE the sizes of the prompt and of berechnen");
    }

    void everyCaptionShowsWholeInAStandInFace_data()
    {
        const QString sans = qEnvironmentVariable("STAND_IN_SANS");
        const QString serif = qEnvironmentVariable("STAND_IN_SERIF");
        const double promptSize = qEnvironmentVariable("PROMPT_POINT_SIZE").toDouble();
        const double buttonSize = qEnvironmentVariable("BUTTON_POINT_SIZE").toDouble();
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("standIn");
        QTest::addColumn<double>("pointSize");
        QTest::addColumn<Qt::Alignment>("alignment");
        QTest::newRow("Label1") << "Label1" << sans << promptSize << (Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("Label2") << "Label2" << sans << buttonSize << Qt::Alignment(Qt::AlignCenter);
        QTest::newRow("Label3") << "Label3" << serif << 12.0 << (Qt::AlignHCenter | Qt::AlignTop);
    }

    void everyCaptionShowsWholeInAStandInFace()
    {
        QFETCH(QString, name);
        QFETCH(QString, standIn);
        QFETCH(double, pointSize);
        QFETCH(Qt::Alignment, alignment);
        Teilerwerk window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* label = window.findChild<QLabel*>(name);
        QVERIFY(label);

        const QFontInfo face(label->font());
        qInfo("%s: %s at %.1f pt", qPrintable(name), qPrintable(face.family()), label->font().pointSizeF());
        QCOMPARE(face.family(), standIn);
        QCOMPARE(label->font().pointSizeF(), pointSize);
        const QString overflow = CaptionOverflow(*label, window);
        QVERIFY2(overflow.isEmpty(), qPrintable(overflow));
        // A face set smaller leaves more room, in which a wrong alignment shows more.
        const QString misaligned = CaptionMisaligned(*label, alignment);
        QVERIFY2(misaligned.isEmpty(), qPrintable(misaligned));
    }

    void everyAnswerShowsWhole_data()
    {
        QTest::addColumn<QString>("input");
        // About as wide as the box at some size in one of the faces: measured on a line any wider than
        // the box lays its text out on, they keep that size, and their last factor wraps out of sight.
        QTest::newRow("9 factors, a line wide") << "6064642338162727";
        QTest::newRow("12 factors, a line wide") << "8994140837239668";
        QTest::newRow("13 factors, the last of 4 digits") << "9001355357524530";
        QTest::newRow("the longest answer below 2^53") << "8816852645991390";
        QTest::newRow("2^100 times the odd primes to 43") << "8292185127367091660084631382580860082077040640";
        QTest::newRow("the longest answer: the primes to 43 and 1409") << "18433610716323072270";
    }

    void everyAnswerShowsWhole()
    {
        QFETCH(QString, input);
        Teilerwerk window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(input);
        QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("Label2")), Qt::LeftButton);
        const auto* text2 = window.findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
        QTRY_VERIFY2(TextOverflow(*text2).isEmpty(), qPrintable(TextOverflow(*text2)));
        qInfo("%s: %s at %.1f pt", qPrintable(input), qPrintable(QFontInfo(text2->font()).family()),
            text2->font().pointSizeF());
    }
};

QTEST_MAIN(MissingFacesTest)
#include "missing_faces_test.moc"
