/*
 * Grabs a window as an image and looks for divider lines in its pixels, then checks the theme's
 * line widths against the window's scale. Items are placed in logical pixels while the grab is in
 * device pixels, so both tests convert with devicePixelRatio. One run covers one scale, so each
 * further scale needs a run of its own.
 */
#include "support/qml_fixture.h"
#include "ui/theme.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <cmath>

// Thin lines of the kit drawn in a real window at the scale the run is given (QT_SCALE_FACTOR):
// each one must leave pixels of its own at whatever fraction of a pixel it starts.
class HairlineTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testing::prepareQmlEnvironment(); }

    void everyDividerIsDrawn() {
        testing::QmlFixture fixture;
        // The step of 9.17 makes the rows start at different fractions of a pixel: 12, 21.17,
        // 30.34 and so on.
        QObject* root = fixture.loadInline(R"(
            Rectangle {
                color: Theme.card
                Repeater {
                    model: 20
                    Item {
                        required property int index
                        objectName: "row"
                        width: 240
                        y: 12 + index * 9.17
                        height: 1
                        BlockDivider {}
                    }
                }
            })");
        QVERIFY(root);
        QVERIFY(fixture.waitForFrame());
        const QImage grab = fixture.window()->grabWindow();
        const qreal ratio = fixture.window()->devicePixelRatio();
        QCOMPARE(grab.width(), qRound(fixture.window()->width() * ratio));
        // Pixels of Format_RGB32 read back with alpha 255, as QColor::rgb() gives it, so the
        // comparison with the card colour rests on red, green and blue alone.
        const QImage image = grab.convertToFormat(QImage::Format_RGB32);
        const QRgb card = QColor::fromRgba(Palette::card).rgb();
        QStringList missing;
        const QList<QQuickItem*> rows = qobject_cast<QQuickItem*>(root)->childItems();
        QCOMPARE(rows.size(), 21); // and the repeater
        for (QQuickItem* row : rows) {
            if (!row->objectName().startsWith(QLatin1String("row"))) continue;
            const QPointF top = row->mapToScene(QPointF(120, 0));
            const int x = int(top.x() * ratio);
            bool drawn = false;
            // The search goes one device pixel beyond the row on both sides, since rounding may
            // shift the line. At scale 1 a row at 21.17 is searched from y = 20 to y = 24.
            for (int y = int(std::floor(top.y() * ratio)) - 1; y <= int(std::ceil((top.y() + 1) * ratio)) + 1;
                 ++y)
                drawn = drawn || image.pixel(x, y) != card;
            if (!drawn) missing << QString::number(top.y(), 'f', 2);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("at scale %1 no line at y = %2")
                                                   .arg(ratio)
                                                   .arg(missing.join(QStringLiteral(", ")))));
    }

    void hairlinesAreAtLeastOneDevicePixel() {
        testing::QmlFixture fixture;
        QObject* probe = fixture.loadInline("Item { property real hairline: Theme.hairlineWidth; property "
                                            "real glass: Theme.glassBorderWidth }");
        QVERIFY(probe);
        const qreal ratio = fixture.window()->devicePixelRatio();
        // The tiny allowance keeps floating-point rounding from failing a width that comes to
        // exactly one device pixel.
        QVERIFY(probe->property("hairline").toReal() * ratio >= 1 - 1e-9);
        QVERIFY(probe->property("glass").toReal() * ratio >= 1 - 1e-9);
        QVERIFY(probe->property("hairline").toReal() >= ThemeMetrics::hairlineWidth);
    }
};

QTEST_MAIN(HairlineTest)
#include "tst_hairline.moc"
