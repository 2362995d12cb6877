#include "host/startup.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// What the program's start-up has set up by the time its window shows.
struct Started {
    QString desktopFileName;
    QString undoText;
    bool windowShown = false;
    bool windowIconIsTheApplications = false;
    QPoint offCentre;
};

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void runsTheWindowAsTheDesktopKnowsIt()
    {
        char name[] = "startup_test";
        char* argv[] = {name, nullptr};
        int argc = 1;
        Started started;
        const auto makeWindow = [&started] {
            auto window = std::make_unique<QWidget>();
            window->resize(300, 100);
            window->setWindowIcon(QIcon(QPixmap(16, 16)));
            QTimer::singleShot(0, window.get(), [&started, shown = window.get()] {
                started.desktopFileName = QGuiApplication::desktopFileName();
                started.undoText = QCoreApplication::translate("QLineEdit", "&Undo");
                started.windowShown = shown->isVisible();
                started.windowIconIsTheApplications
                    = QGuiApplication::windowIcon().cacheKey() == shown->windowIcon().cacheKey();
                started.offCentre
                    = shown->geometry().center() - shown->screen()->availableGeometry().center();
                QApplication::quit();
            });
            return window;
        };

        QCOMPARE(teilerwerk::RunProgram(argc, argv, {QStringLiteral("de.teilerwerk.Test"), makeWindow}), 0);
        // On Wayland the desktop file name is the app id by which the compositor knows the window.
        QCOMPARE(started.desktopFileName, QStringLiteral("de.teilerwerk.Test"));
        QCOMPARE(started.undoText, QStringLiteral("&Rückgängig"));
        QVERIFY(started.windowShown);
        QVERIFY(started.windowIconIsTheApplications);
        QCOMPARE(started.offCentre, QPoint(0, 0));
    }
};

QTEST_APPLESS_MAIN(StartupTest)
#include "startup_test.moc"
