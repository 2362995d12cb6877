// The window on a machine without the faces it names: run with a fontconfig that offers only some
// faces, with the faces that must stand in named in STAND_IN_SANS and STAND_IN_SERIF, and the sizes
// the prompt and "berechnen" must be set at in PROMPT_POINT_SIZE and BUTTON_POINT_SIZE.
#include "ui/teilerwerk_window.h"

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
        QTest::newRow("Label1") << "Label1" << sans << promptSize;
        QTest::newRow("Label2") << "Label2" << sans << buttonSize;
        QTest::newRow("Label3") << "Label3" << serif << 12.0;
    }

    void everyCaptionShowsWholeInAStandInFace()
    {
        QFETCH(QString, name);
        QFETCH(QString, standIn);
        QFETCH(double, pointSize);
        Teilerwerk window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto* label = window.findChild<QLabel*>(name);
        QVERIFY(label);

        const QFontInfo face(label->font());
        qInfo("%s: %s at %.1f pt", qPrintable(name), qPrintable(face.family()), label->font().pointSizeF());
        QCOMPARE(face.family(), standIn);
        QCOMPARE(label->font().pointSizeF(), pointSize);
        const QString overflow = CaptionOverflow(*label, window);
        QVERIFY2(overflow.isEmpty(), qPrintable(overflow));
    }

    void longestAnswerShowsWhole()
    {
        Teilerwerk window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("9001355357524530"));
        QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("Label2")), Qt::LeftButton);
        const auto* text2 = window.findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
        QTRY_VERIFY2(TextOverflow(*text2).isEmpty(), qPrintable(TextOverflow(*text2)));
        qInfo("the longest answer: %s at %.1f pt", qPrintable(QFontInfo(text2->font()).family()),
            text2->font().pointSizeF());
    }
};

QTEST_MAIN(MissingFacesTest)
#include "missing_faces_test.moc"
