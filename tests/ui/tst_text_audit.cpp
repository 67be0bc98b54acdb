/*
 * Runs the audit on one small QML scene per data row and compares its findings with the row: the
 * fault, if one is expected, the number of texts measured and the contrast of the last of them.
 * Each scene is placed on a near-black rectangle, drawn in a window and grabbed, and the audit
 * gets both the window and the grab. Rows come in near pairs that differ in one respect, such as
 * eliding against wrapping, to show where a fault begins.
 */
#include "audit.h"
#include "support/qml_fixture.h"
#include "ui/contrast.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// The tour's check of a picture, on small scenes in a real window: what it must report, what it
// must leave alone, and the figures it measures.
class TextAuditTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testing::prepareQmlEnvironment(); }

    void findsCutAndUnreadableTexts_data() {
        QTest::addColumn<QByteArray>("scene");
        QTest::addColumn<QString>("fault"); // what the one fault starts with; empty for none
        // The number of texts the audit should measure, counting those it finds no fault with.
        QTest::addColumn<int>("measured");
        // The two ratio columns form a half-open range: the lower bound is allowed, the upper one
        // is not.
        QTest::addColumn<double>("ratioAtLeast");
        QTest::addColumn<double>("ratioBelow");

        QTest::newRow("readable body text")
            << QByteArray("Text { x: 20; y: 20; text: \"Readable words\"; color: \"#f4f5f7\"; "
                          "font.pixelSize: 14 }")
            << QString() << 1 << 15.0 << 21.0;
        QTest::newRow("dark grey body text")
            << QByteArray("Text { x: 20; y: 20; text: \"Hard to read\"; color: \"#4a4d55\"; "
                          "font.pixelSize: 14 }")
            << QStringLiteral("contrast") << 1 << 1.5 << 3.0;
        // The opacity has to count. At full strength this grey has about 6.8:1 on the scene's
        // background; at 55 % it blends to about rgb(86, 89, 96), which leaves about 2.8:1.
        QTest::newRow("text at 55 % opacity")
            << QByteArray("Text { x: 20; y: 20; text: \"Dimmed words\"; color: \"#9498a2\"; "
                          "opacity: 0.55; font.pixelSize: 14 }")
            << QStringLiteral("contrast") << 1 << 2.0 << 4.5;
        // The colour is readable here, so the one fault is the cut. It must quote the whole text,
        // not the shortened form on screen.
        QTest::newRow("elided text")
            << QByteArray("Text { x: 20; y: 20; width: 60; elide: Text.ElideRight; color: \"#f4f5f7\"; "
                          "text: \"Keep running in the status area\"; font.pixelSize: 14 }")
            << QStringLiteral("elided: \"Keep running in the status area\"") << 1 << 15.0 << 21.0;
        // The same words in the same width as the elided row, but wrapped, so nothing is cut and
        // no fault is due.
        QTest::newRow("wrapped text")
            << QByteArray("Text { x: 20; y: 20; width: 60; wrapMode: Text.WordWrap; color: \"#f4f5f7\"; "
                          "text: \"Keep running in the status area\"; font.pixelSize: 14 }")
            << QString() << 1 << 15.0 << 21.0;
        // The elidedOnPurpose property on the item is what exempts it: the text is still cut and
        // still measured.
        QTest::newRow("text cut on purpose")
            << QByteArray("Text { x: 20; y: 20; width: 60; elide: Text.ElideRight; color: \"#f4f5f7\"; "
                          "readonly property bool elidedOnPurpose: true; "
                          "text: \"United States · West\"; font.pixelSize: 14 }")
            << QString() << 1 << 15.0 << 21.0;
        // Title and subtitle are both measured, hence the count of 2, and the ratio range applies
        // to the subtitle.
        QTest::newRow("row subtitle kept on one line on purpose")
            << QByteArray("BlockRow { width: 200; title: \"Scan\"; subtitleElided: true; "
                          "subtitle: \"Check your downloads, a folder or your apps for malware\" }")
            << QString() << 2 << 4.5 << 21.0;
        // A ratio between 3 and 4.5 passes for a badge, while the body text rows show contrast
        // faults below 4.5.
        QTest::newRow("badge at 3:1")
            << QByteArray("PillBadge { x: 20; y: 20; text: \"Later\"; tone: \"#6e727c\" }") << QString() << 1
            << 3.0 << 4.5;
        QTest::newRow("badge below 3:1")
            << QByteArray("PillBadge { x: 20; y: 20; text: \"Soon\"; tone: \"#4a4d55\" }")
            << QStringLiteral("contrast") << 1 << 1.0 << 3.0;
        // The same grey as in the badge at 3:1, now accepted because of the size of 28 px.
        QTest::newRow("large text at 3:1")
            << QByteArray("Text { x: 20; y: 20; text: \"Settings\"; color: \"#6e727c\"; font.pixelSize: 28 }")
            << QString() << 1 << 3.0 << 4.5;
        // The text's colour would be a contrast fault if it showed. The sheet is declared later
        // and so drawn over it, which leaves nothing to measure; the zero ratios are never read.
        QTest::newRow("text under an opaque sheet")
            << QByteArray(
                   "Item { anchors.fill: parent\n"
                   "  Text { x: 20; y: 20; text: \"Hidden words\"; color: \"#4a4d55\"; font.pixelSize: 14 }\n"
                   "  Rectangle { anchors.fill: parent; color: \"#16161c\" } }")
            << QString() << 0 << 0.0 << 0.0;
        // The glyph has the same weak grey as the failing rows, yet it must be neither measured
        // nor reported when set in the icon font.
        QTest::newRow("icon glyphs are not text")
            << QByteArray("Text { x: 20; y: 20; text: Icons.radar; color: \"#4a4d55\"; "
                          "font.family: Theme.iconFontFamily; font.pixelSize: 20 }")
            << QString() << 0 << 0.0 << 0.0;
    }

    void findsCutAndUnreadableTexts() {
        QFETCH(QByteArray, scene);
        QFETCH(QString, fault);
        QFETCH(int, measured);
        QFETCH(double, ratioAtLeast);
        QFETCH(double, ratioBelow);
        testing::QmlFixture fixture;
        QVERIFY(fixture.loadInline("Rectangle { color: \"#0b0b0f\"\n" + scene + "\n}"));
        QVERIFY(fixture.waitForFrame());
        const tour::Audit audit = tour::auditWindow(fixture.window(), fixture.window()->grabWindow());
        if (fault.isEmpty()) {
            QVERIFY2(audit.faults.isEmpty(), qPrintable(audit.faults.join(QLatin1Char('\n'))));
        } else {
            // Exactly one fault, so a scene that is reported twice, or for a second reason, fails
            // as well.
            QCOMPARE(audit.faults.size(), 1);
            QVERIFY2(audit.faults.first().startsWith(fault), qPrintable(audit.faults.first()));
        }
        QCOMPARE(audit.measured.size(), measured);
        // With nothing measured the list is empty, and last() below needs at least one entry.
        if (measured == 0) return;
        // The last text measured is the one the row is about (a row's subtitle comes after its title).
        const tour::Measurement& text = audit.measured.last();
        QVERIFY2(text.ratio >= ratioAtLeast && text.ratio < ratioBelow,
                 qPrintable(QStringLiteral("%1:1 for %2 (%3 on %4)")
                                .arg(text.ratio, 0, 'f', 2)
                                .arg(text.text, text.drawn.name(), text.background.name())));
        // The reported ratio must also follow from the two colours reported with it, so the three
        // figures cannot drift apart.
        QCOMPARE(text.ratio, contrast::ratio(text.drawn, text.background));
    }
};

QTEST_MAIN(TextAuditTest)
#include "tst_text_audit.moc"
