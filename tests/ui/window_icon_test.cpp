#include "ui/icons/window_icon.h"

#include "tests/ui/contrast.h"

#include <QImage>
#include <QTest>

#include <algorithm>

using teilerwerk::WindowIcon;

namespace {

// The colour a pixel of the icon shows on a panel.
QRgb Over(QRgb pixel, QRgb panel)
{
    const int alpha = qAlpha(pixel);
    const auto mix
        = [alpha](int top, int bottom) { return (top * alpha + bottom * (255 - alpha) + 127) / 255; };
    return qRgb(
        mix(qRed(pixel), qRed(panel)), mix(qGreen(pixel), qGreen(panel)), mix(qBlue(pixel), qBlue(panel)));
}

bool Opaque(const QImage& icon, int x, int y)
{
    return icon.rect().contains(x, y) && qAlpha(icon.pixel(x, y)) >= 128;
}

// The share of the icon's outline at which the icon stands out from the panel by at least 3:1, the
// contrast WCAG asks of graphics: each pixel on the edge of its shape counts if a pixel of the
// icon at most one pixel of the 32 px drawing away from it does, so that a rim, an outline or a
// shadow just inside the edge counts as the edge.
double OutlineStandingOut(const QImage& icon, QRgb panel)
{
    const int reach = (icon.width() + 31) / 32;
    int edge = 0;
    int standingOut = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            if (!Opaque(icon, x, y)
                || (Opaque(icon, x - 1, y) && Opaque(icon, x + 1, y) && Opaque(icon, x, y - 1)
                    && Opaque(icon, x, y + 1))) {
                continue;
            }
            ++edge;
            double best = 1.0;
            for (int ny = std::max(0, y - reach); ny <= std::min(icon.height() - 1, y + reach); ++ny) {
                for (int nx = std::max(0, x - reach); nx <= std::min(icon.width() - 1, x + reach); ++nx) {
                    best = std::max(best, Contrast(Over(icon.pixel(nx, ny), panel), panel));
                }
            }
            standingOut += best >= 3.0 ? 1 : 0;
        }
    }
    return edge == 0 ? 0.0 : double(standingOut) / edge;
}

}  // namespace

class WindowIconTest : public QObject {
    Q_OBJECT

private slots:
    void drawnAtEachSize_data();
    void drawnAtEachSize();
    void outlineStandsOutOnLightAndDarkPanels_data();
    void outlineStandsOutOnLightAndDarkPanels();
};

void WindowIconTest::drawnAtEachSize_data()
{
    QTest::addColumn<int>("size");
    for (int size : {24, 48, 64, 128, 256}) {
        QTest::addRow("%d px", size) << size;
    }
}

// Rendered from the SVG at that size, not a bitmap blown up: its edges are smoothed.
void WindowIconTest::drawnAtEachSize()
{
    QFETCH(int, size);
    const QImage icon = WindowIcon().pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(size, size));
    int smoothed = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int alpha = qAlpha(icon.pixel(x, y));
            smoothed += alpha > 0 && alpha < 255 ? 1 : 0;
        }
    }
    QVERIFY2(smoothed >= size, qPrintable(QStringLiteral("only %1 smoothed pixels").arg(smoothed)));
}

void WindowIconTest::outlineStandsOutOnLightAndDarkPanels_data()
{
    QTest::addColumn<QColor>("panel");
    QTest::addColumn<int>("size");
    const QList<std::pair<const char*, QColor>> panels{
        {"light", QColor(0xFF, 0xFF, 0xFF)},
        {"Adwaita dark", QColor(0x2E, 0x34, 0x36)},
        {"darker", QColor(0x1E, 0x1E, 0x1E)},
    };
    for (const auto& [name, panel] : panels) {
        // At 32 px the window shows the 16-colour image as it is.
        for (int size : {16, 24, 48, 64, 128, 256}) {
            QTest::addRow("%s panel, %d px", name, size) << panel << size;
        }
    }
}

void WindowIconTest::outlineStandsOutOnLightAndDarkPanels()
{
    QFETCH(QColor, panel);
    QFETCH(int, size);
    const QImage icon = WindowIcon().pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    const double share = OutlineStandingOut(icon, panel.rgb());
    QVERIFY2(share >= 0.95,
        qPrintable(QStringLiteral("%1 % of the outline stands out").arg(share * 100, 0, 'f', 1)));
}

QTEST_MAIN(WindowIconTest)
#include "window_icon_test.moc"
