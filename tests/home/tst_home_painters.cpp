// The world map and ring painters: the land table, the grid, the GB highlight and marker, and the
// ring's track and arc, checked on rendered pixels.
#include "home/score_ring.h"
#include "home/world_map.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// The image starts fully transparent, so any alpha above zero means that the painter drew there.
// The painter is ended before the image is converted, so that all drawing has reached it.
QImage render(QSize size, const std::function<void(QPainter*)>& paint) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(&painter);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Pixels of the map's blue highlight or marker (red channel well below the ordinary dots').
int highlightPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The alpha limit leaves out faint edge pixels, whose colour says little about the dot
            // they belong to.
            if (c.alpha() > 40 && c.red() < 100) ++count;
        }
    return count;
}

} // namespace

// Nothing here needs a window: the painting rules are static functions that take a QPainter, so
// each case draws into an image and reads its pixels back.
class HomePaintersTest : public QObject {
    Q_OBJECT
private slots:
    // The rows pair land with nearby water, so a box that is too wide fails as well as one that is
    // missing. Two rows sit exactly on a bound, where a comparison that included the edge would
    // wrongly answer land.
    void landTable_data() {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<bool>("land");
        QTest::newRow("Europe 51,0") << 51.0 << 0.0 << true;
        QTest::newRow("Africa 0,0") << 0.0 << 0.0 << true;
        QTest::newRow("Africa water -20,5") << -20.0 << 5.0 << false;
        QTest::newRow("Hudson Bay 65,-90") << 65.0 << -90.0 << false;
        QTest::newRow("Pacific 27,-115") << 27.0 << -115.0 << false;
        QTest::newRow("Amazon mouth 2,-45") << 2.0 << -45.0 << false;
        QTest::newRow("South America 2,-60") << 2.0 << -60.0 << true;
        QTest::newRow("Bay of Bengal 10,88") << 10.0 << 88.0 << false;
        QTest::newRow("bounds excluded 70,-125") << 70.0 << -125.0 << false;
        QTest::newRow("New Zealand -40,170") << -40.0 << 170.0 << true;
        QTest::newRow("bound 180 excluded -40,180") << -40.0 << 180.0 << false;
        QTest::newRow("open ocean -60,-150") << -60.0 << -150.0 << false;
    }
    void landTable() {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(bool, land);
        QCOMPARE(WorldMapRules::isLand(lat, lon), land);
        // The count pins the table's size, so a box added or dropped outside the sampled points is
        // still noticed. The cast matches the type of size(), which QCOMPARE needs.
        QCOMPARE(WorldMapRules::landBoxes().size(), size_t(17));
    }

    // The empty country code asks for no highlight. Paint is allowed only in columns and rows 4 to
    // 8, within two pixels of (6, 6); a second dot or a shifted one would leave alpha outside that
    // block.
    void aTwelveSquareAreaHasOneDotAtItsCentre() {
        const QImage image = render({12, 12}, [](QPainter* p) {
            WorldMapRules::paintMap(p, {12, 12}, 1.0, {});
        });
        QVERIFY(image.pixelColor(6, 6).alpha() > 0);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                if (qAbs(x - 6) > 2 || qAbs(y - 6) > 2)
                    QVERIFY2(image.pixelColor(x, y).alpha() == 0,
                             qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }

    // Both images differ only in the country code, so blue pixels in the first and none in the
    // second must come from the code.
    void onlyGbIsHighlighted() {
        const QSize size(600, 300);
        const QImage gb =
            render(size, [&](QPainter* p) { WorldMapRules::paintMap(p, size, 0.5, QStringLiteral("GB")); });
        const QImage de =
            render(size, [&](QPainter* p) { WorldMapRules::paintMap(p, size, 0.5, QStringLiteral("DE")); });
        QVERIFY(highlightPixels(gb) > 0);
        QCOMPARE(highlightPixels(de), 0);
        // The marker sits at longitude −2, a fifth of the way down.
        const QPointF marker = WorldMapRules::project(-2, size);
        // Longitude −2 lies 178 degrees from the left edge at −180, so x is 178 / 360 × 600, about
        // 296.67, and y is 300 / 5 = 60.
        QCOMPARE(marker, QPointF(178.0 / 360 * 600, 60));
        QVERIFY(gb.pixelColor(marker.toPoint()).alpha() > 0);
    }

    void ringDrawsTrackThenArc() {
        const QSize size(84, 84);
        const QColor red(0xFF, 0x5A, 0x5F);
        auto ring = [&](double progress) {
            return render(size, [&](QPainter* p) { ScoreRingRules::paintRing(p, size, progress, red); });
        };
        // Points on the stroke's centre line: top, right, bottom and left of the circle.
        const QList<QPoint> points{{42, 3}, {80, 42}, {42, 80}, {3, 42}};
        // The arc is nearly opaque and keeps the given red (255, 90, 95). The track is faint and
        // grey, with red and green almost equal, so no pixel can pass both tests.
        auto isArc = [&](const QImage& image, QPoint at) {
            const QColor c = image.pixelColor(at);
            return c.alpha() > 200 && c.red() > 200 && c.green() < 140;
        };
        auto isTrack = [&](const QImage& image, QPoint at) {
            const QColor c = image.pixelColor(at);
            return c.alpha() > 0 && c.alpha() < 80 && qAbs(c.red() - c.green()) < 10;
        };
        const QImage empty = ring(0);
        for (const QPoint& at : points)
            QVERIFY(isTrack(empty, at));
        const QImage full = ring(1);
        for (const QPoint& at : points)
            QVERIFY(isArc(full, at));
        // A progress of 0.3 sweeps 108 degrees clockwise from the top. That passes the right-hand
        // point at 90 degrees and stops short of the bottom at 180, which proves the start and the
        // direction as well as the length.
        const QImage quarter = ring(0.3);
        QVERIFY(isArc(quarter, {80, 42}));
        QVERIFY(isTrack(quarter, {42, 80}));
    }
};

QTEST_MAIN(HomePaintersTest)
#include "tst_home_painters.moc"
