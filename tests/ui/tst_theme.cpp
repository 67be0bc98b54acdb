/*
 * Checks the look in three ways: values read back from small QML scenes, pixels read from a
 * grabbed window, and plain calculations of easing, glow and contrast. Many expected results are
 * literals or are worked out by a second route, as cubicAt does for the easing curve, so a change
 * on one side alone shows up as a failure. The pixel tests wait for a frame before they grab, and
 * most use item coordinates directly as image coordinates, which fits a device pixel ratio of 1.
 * The readability tests flatten translucent colours onto what lies beneath before they measure.
 */
#include "support/qml_fixture.h"
#include "support/screenshot.h"
#include "ui/contrast.h"
#include "ui/orb_glow.h"
#include "ui/theme.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <cmath>
#include <utility>

namespace {
// y of the cubic Bézier (0,0) (x1,y1) (x2,y2) (1,1) at the given x, solved by bisection.
qreal cubicAt(qreal x1, qreal y1, qreal x2, qreal y2, qreal x) {
    // One coordinate of the curve at parameter t. The end points are 0 and 1, so the first Bézier
    // term vanishes and the last is t cubed. With a = 0.16, b = 0.3 and t = 0.5 this gives 0.06 +
    // 0.1125 + 0.125 = 0.2975.
    const auto coord = [](qreal a, qreal b, qreal t) {
        return 3 * (1 - t) * (1 - t) * t * a + 3 * (1 - t) * t * t * b + t * t * t;
    };
    qreal lo = 0, hi = 1;
    // Halving works because x rises with t as long as x1 and x2 lie between 0 and 1. For x = 0.25
    // the first middle, t = 0.5, gives 0.2975, so the upper bound moves down to 0.5. Sixty
    // halvings narrow the interval to the limits of a double.
    for (int i = 0; i < 60; ++i) {
        const qreal mid = (lo + hi) / 2;
        (coord(x1, x2, mid) < x ? lo : hi) = mid;
    }
    return coord(y1, y2, (lo + hi) / 2);
}

// Coordinates count pixels of the image, not of the scene, and must lie inside it.
QColor pixel(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}
} // namespace

// The palette as QML sees it, the shared easing and the background, panel and glow pieces
// rendered in a real offscreen window.
class ThemeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testing::prepareQmlEnvironment(); }

    // The values are written out rather than taken from Palette, so a changed colour fails until
    // its row is changed too. The first byte is alpha: the hairline's 0x12 is 18 of 255, white at
    // about 7 %.
    void qmlPalette_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<uint>("argb");
        QTest::newRow("page background") << "pageBackground" << 0xFF0B0B0Fu;
        QTest::newRow("card") << "card" << 0xFF16161Cu;
        QTest::newRow("raised") << "raised" << 0xFF1E1E26u;
        QTest::newRow("hairline") << "hairline" << 0x12FFFFFFu;
        QTest::newRow("faint fill") << "faintFill" << 0x0AFFFFFFu;
        QTest::newRow("text primary") << "textPrimary" << 0xFFF4F5F7u;
        QTest::newRow("text secondary") << "textSecondary" << 0xFFA0A4ADu;
        QTest::newRow("text muted") << "textMuted" << 0xFF9498A2u;
        QTest::newRow("text faint") << "textFaint" << 0xFF8A8E98u;
        QTest::newRow("primary") << "primary" << 0xFF2563EBu;
        QTest::newRow("secondary blue") << "secondaryBlue" << 0xFF4B7BFFu;
        QTest::newRow("bright blue") << "brightBlue" << 0xFF3B82F6u;
        QTest::newRow("deep blue") << "deepBlue" << 0xFF1D4ED8u;
        QTest::newRow("status good") << "statusGood" << 0xFF21C982u;
        QTest::newRow("status busy") << "statusBusy" << 0xFFFFB155u;
        QTest::newRow("status bad") << "statusBad" << 0xFFFF5A5Fu;
        QTest::newRow("dark web purple") << "darkWebPurple" << 0xFF6E2BD9u;
        QTest::newRow("dark web violet") << "darkWebViolet" << 0xFFB14CFFu;
        QTest::newRow("dark web magenta") << "darkWebMagenta" << 0xFF8B2DFFu;
        QTest::newRow("error snack bar") << "errorSnackBar" << 0xFF3A0F12u;
        QTest::newRow("security tint") << "securityTint" << 0xFF1E5BD6u;
        QTest::newRow("outline") << "outline" << 0x522563EBu;
    }

    void qmlPalette() {
        QFETCH(QString, role);
        QFETCH(uint, argb);
        testing::QmlFixture fixture;
        // The role is pasted into the QML source, so the column must hold the exact name of a
        // Theme property.
        QObject* probe = fixture.loadInline("Item { property color value: Theme." + role.toUtf8() + " }");
        QVERIFY(probe);
        // Compared with rgba(), because rgb() would drop the alpha that sets the hairline, the
        // faint fill and the outline apart from opaque colours.
        QCOMPARE(probe->property("value").value<QColor>().rgba(), QRgb(argb));
    }

    void easingIsTheSharedCubic_data() {
        QTest::addColumn<qreal>("progress");
        for (qreal x : {0.05, 0.1, 0.25, 0.5, 0.75, 0.9})
            QTest::addRow("%.2f", x) << x;
    }

    void easingIsTheSharedCubic() {
        QFETCH(qreal, progress);
        testing::QmlFixture fixture;
        // The alias exposes the easing of a real animation, so what is read back is the curve as
        // an animation receives it from the theme.
        QObject* probe = fixture.loadInline("Item { property alias curve: animation.easing\n"
                                            "  NumberAnimation { id: animation; easing: Theme.easing } }");
        QVERIFY(probe);
        const auto curve = probe->property("curve").value<QEasingCurve>();
        QCOMPARE(curve.type(), QEasingCurve::BezierSpline);
        // The curve's own solver and the bisection need only agree to within 0.01. Both control
        // points have y = 1, so the curve rises early: at a progress of 0.2975 it has already
        // reached 0.875.
        QVERIFY(std::abs(curve.valueForProgress(progress) - cubicAt(0.16, 1.0, 0.3, 1.0, progress)) < 0.01);
    }

    void orbGlowShadows() {
        // The first shadow takes the arguments as they are. The second is derived from them: 0.4
        // times the opacity, giving 0.14, twice the blur, giving 60, and one and a half times the
        // spread, giving -9.
        const std::vector<GlowShadow> shadows = orbGlow(0.35, 30, -6);
        QCOMPARE(shadows.size(), std::size_t(2));
        QCOMPARE(shadows[0].opacity, 0.35);
        QCOMPARE(shadows[0].blur, 30.0);
        QCOMPARE(shadows[0].spread, -6.0);
        QCOMPARE(shadows[1].opacity, 0.35 * 0.4);
        QCOMPARE(shadows[1].blur, 60.0);
        QCOMPARE(shadows[1].spread, -9.0);
    }

    // A transparent tint must leave the plain gradient, so that row is checked against the page
    // colours instead of a band.
    void backgroundGradientAndTintBand_data() {
        QTest::addColumn<QString>("tint");
        QTest::addColumn<bool>("banded");
        QTest::newRow("no tint") << "transparent" << false;
        QTest::newRow("scanner tint") << "#4B7BFF" << true;
        QTest::newRow("purple tint") << "#6E2BD9" << true;
    }

    void backgroundGradientAndTintBand() {
        QFETCH(QString, tint);
        QFETCH(bool, banded);
        testing::QmlFixture fixture;
        QVERIFY(fixture.load(QStringLiteral("PelmoraBackground"), {{"tint", QColor(tint)}}));
        QVERIFY(fixture.waitForFrame());
        const QImage image = fixture.window()->grabWindow();
        const int w = image.width(), h = image.height();
        const QColor top = pixel(image, w / 2, 1);
        // At 300 px the band has already ended, so this pixel shows the gradient alone even in the
        // tinted rows.
        const QColor belowBand = pixel(image, w / 2, 300);
        const QColor bottom = pixel(image, w / 2, h - 1);
        // The gradient darkens from 0xFF101013 at the top to 0xFF08080B at the bottom.
        QVERIFY(bottom.red() <= 9 && bottom.blue() <= 12);
        QVERIFY(belowBand.red() >= bottom.red());
        if (banded) {
            // For the scanner tint the blue at the top should be 0.22 * 255 + 0.78 * 19, about 71;
            // for the purple one, with blue 217, about 63. Without a tint it would be near 19.
            const QColor band = QColor(tint);
            // 22 % of the tint over the page colour at the top, fading out by 260 px.
            QVERIFY2(std::abs(top.blue() - (0.22 * band.blue() + 0.78 * 0x13)) < 6, qPrintable(top.name()));
            // Halfway down the band the tint must already be weaker than at the top, which a band
            // of even strength would fail.
            QVERIFY(pixel(image, w / 2, 130).blue() < top.blue());
            // Blue 15 lies midway between the gradient's 19 at the top and 11 at the bottom, so
            // hardly any tint can be left here.
            QVERIFY(std::abs(belowBand.blue() - 0x0F) < 4);
        } else {
            QVERIFY2(std::abs(top.red() - 0x10) <= 2 && std::abs(top.blue() - 0x13) <= 2,
                     qPrintable(top.name()));
        }
        // The row's tag is part of the name, so the three pictures do not replace one another.
        testing::saveScreenshot(fixture.window(), QStringLiteral("background_") + QTest::currentDataTag());
    }

    // The background is declared after the MouseArea and so lies on top of it. One click falls
    // inside the 260 px band and one below it, and both have to get through to the area
    // underneath.
    void tintBandTakesNoPointerInput() {
        testing::QmlFixture fixture;
        QObject* root =
            fixture.loadInline("Item {\n"
                               "  property int clicks: 0\n"
                               "  MouseArea { anchors.fill: parent; onClicked: parent.clicks++ }\n"
                               "  PelmoraBackground { anchors.fill: parent; tint: Theme.scannerTint }\n"
                               "}");
        QVERIFY(root);
        QTest::mouseClick(fixture.window(), Qt::LeftButton, {}, QPoint(400, 100));
        QTest::mouseClick(fixture.window(), Qt::LeftButton, {}, QPoint(400, 600));
        QCOMPARE(root->property("clicks").toInt(), 2);
    }

    void glassPanel() {
        testing::QmlFixture fixture;
        QObject* root = fixture.loadInline(
            "Item {\n"
            "  property alias glass: glass\n"
            "  PelmoraGlass { id: glass; x: 100; y: 100; padding: 18; radius: 22\n"
            "    Rectangle { implicitWidth: 200; implicitHeight: 80; color: \"transparent\" } }\n"
            "}");
        QVERIFY(root);
        auto* glass = root->property("glass").value<QQuickItem*>();
        // The padding counts on both sides of the content: 200 + 2 * 18 = 236, and likewise 80 + 2
        // * 18 = 116 for the height.
        QCOMPARE(glass->implicitWidth(), 236.0);
        QCOMPARE(glass->implicitHeight(), 116.0);
        QVERIFY(fixture.waitForFrame());
        const QImage image = fixture.window()->grabWindow();
        // The middle of the panel, half of 236 and of 116 in from its corner at (100, 100). The
        // content is transparent, so the panel's own fill shows there.
        QCOMPARE(pixel(image, 100 + 118, 100 + 58).rgb(), QColor::fromRgba(Palette::card).rgb());
        // The rounded corner leaves the page colour showing.
        QCOMPARE(pixel(image, 101, 101).rgb(), QColor::fromRgba(Palette::pageBackground).rgb());
        testing::saveScreenshot(fixture.window(), QStringLiteral("glass_panel"));
    }

    void orbGlowPaintsAroundItsShape() {
        testing::QmlFixture fixture;
        QObject* root =
            fixture.loadInline("Item {\n"
                               "  property alias glow: glow\n"
                               "  Rectangle { id: orb; x: 490; y: 280; width: 200; height: 200; radius: 100; "
                               "color: Theme.card }\n"
                               "  OrbGlow { id: glow; z: -1; anchors.fill: orb; anchors.margins: -reach\n"
                               "            glowOpacity: 0.35; blur: 30; spread: -6 }\n"
                               "}");
        QVERIFY(root);
        // The glow is a C++ item, so its reach can be read directly. The scene uses the same value
        // as a negative margin, which makes the item larger than the orb by that much on each
        // side.
        auto* glow = root->property("glow").value<OrbGlow*>();
        // The wider shadow reaches about three sigmas of its 60 px blur, less its spread of 9.
        QVERIFY(glow->reach() > 90 && glow->reach() < 110);
        QVERIFY(fixture.waitForFrame());
        const QImage image = fixture.window()->grabWindow();
        const QColor page = QColor::fromRgba(Palette::pageBackground);
        // x = 590 is the middle of the orb and y = 280 its top edge, so this pixel lies 4 px
        // outside the shape and the next one 90 px outside.
        const QColor nearEdge = pixel(image, 590, 280 - 4);
        const QColor farOut = pixel(image, 590, 280 - 90);
        const QColor corner = pixel(image, 5, 5);
        // Blue light just outside the orb, fading with distance, nothing far away.
        QVERIFY2(nearEdge.blue() > page.blue() + 20, qPrintable(nearEdge.name()));
        QVERIFY(nearEdge.blue() > farOut.blue());
        // Blue must also lead red clearly, so a grey or white glow would not pass.
        QVERIFY(nearEdge.blue() > nearEdge.red() + 10);
        // The corner lies hundreds of pixels from the orb, well beyond the glow's reach, so it
        // must be exactly the page colour.
        QCOMPARE(corner.rgb(), page.rgb());
        testing::saveScreenshot(fixture.window(), QStringLiteral("orb_glow"));
    }

    // The distance is measured from the centre, so 100 is the edge of a disc of radius 100 and 115
    // lies three sigmas of 5 beyond it, where a normal distribution has a tail of about 0.0013. A
    // sigma of 0 has to give a hard edge, and a radius of 0 gives nothing even at its own centre.
    void blurredDisc_data() {
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<qreal>("sigma");
        QTest::addColumn<qreal>("distance");
        QTest::addColumn<qreal>("expected");
        QTest::newRow("centre of a large disc") << 100.0 << 5.0 << 0.0 << 1.0;
        QTest::newRow("edge is half") << 100.0 << 5.0 << 100.0 << 0.5;
        QTest::newRow("three sigmas out") << 100.0 << 5.0 << 115.0 << 0.0013;
        QTest::newRow("sharp inside") << 10.0 << 0.0 << 9.0 << 1.0;
        QTest::newRow("sharp outside") << 10.0 << 0.0 << 11.0 << 0.0;
        QTest::newRow("no disc") << 0.0 << 5.0 << 0.0 << 0.0;
    }

    void blurredDisc() {
        QFETCH(qreal, radius);
        QFETCH(qreal, sigma);
        QFETCH(qreal, distance);
        QFETCH(qreal, expected);
        QVERIFY(std::abs(blurredDiscAlpha(radius, sigma, distance) - expected) < 0.002);
    }

    // Each colour the kit draws text in, on each background it is drawn on, at the opacity it is
    // drawn with: 4.5:1 for body text, 3:1 for badges.
    void textRolesAreReadable_data() {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<double>("needed");
        const auto c = [](QRgb argb) { return QColor::fromRgba(argb); };
        // The faint fill is translucent, so it has no contrast of its own until it is laid over
        // the card. With alpha 10 of 255 it lifts the card's rgb(22, 22, 28) to about rgb(31, 31,
        // 37).
        const QColor faintRow = contrast::over(c(Palette::faintFill), c(Palette::card));
        const struct {
            const char* name;
            QRgb argb;
        } texts[] = {{"primary", Palette::textPrimary},
                     {"secondary", Palette::textSecondary},
                     {"muted", Palette::textMuted}};
        const struct {
            const char* name;
            QColor color;
        } grounds[] = {{"page", c(Palette::pageBackground)},
                       {"card", c(Palette::card)},
                       {"raised", c(Palette::raised)},
                       {"faint row", faintRow}};
        // Each of the three text colours is paired with each of the four grounds, which makes
        // twelve rows named after both.
        for (const auto& text : texts)
            for (const auto& ground : grounds)
                QTest::addRow("%s on %s", text.name, ground.name)
                    << c(text.argb) << ground.color << 1.0 << contrast::bodyText;
        // The faint role is held to the body text limit on the page and the card only, not on the
        // raised or faint row grounds.
        QTest::newRow("faint on page")
            << c(Palette::textFaint) << c(Palette::pageBackground) << 1.0 << contrast::bodyText;
        QTest::newRow("faint on card")
            << c(Palette::textFaint) << c(Palette::card) << 1.0 << contrast::bodyText;
        // These colours serve as text on a card here, so they must meet the body text limit and
        // not the lower one for badges.
        for (const auto& [name, argb] :
             {std::pair{"good", Palette::statusGood}, std::pair{"busy", Palette::statusBusy},
              std::pair{"bad", Palette::statusBad}, std::pair{"secondary blue", Palette::secondaryBlue},
              std::pair{"bright blue", Palette::brightBlue}})
            QTest::addRow("%s on card", name) << c(argb) << c(Palette::card) << 1.0 << contrast::bodyText;
        QTest::newRow("on primary") << c(Palette::onPrimary) << c(Palette::primary) << 1.0
                                    << contrast::bodyText;
        QTest::newRow("on error") << c(Palette::onError) << c(Palette::statusBad) << 1.0
                                  << contrast::bodyText;
        QTest::newRow("error snack bar")
            << c(Palette::textPrimary) << c(Palette::errorSnackBar) << 1.0 << contrast::bodyText;
        // The one row with an opacity below 1. At 0.55 over the card the text comes to about
        // rgb(144, 145, 148), and that dimmed colour has to meet the full body text limit.
        QTest::newRow("coming-soon row name")
            << c(Palette::textPrimary) << c(Palette::card) << 0.55 << contrast::bodyText;
    }

    void textRolesAreReadable() {
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        QFETCH(double, opacity);
        QFETCH(double, needed);
        // The text is laid over its background at its opacity first, so that the ratio compares
        // the colour that is seen and not the undimmed one.
        const double measured = contrast::ratio(contrast::over(text, background, opacity), background);
        QVERIFY2(measured >= needed, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                                    .arg(text.name(), background.name())
                                                    .arg(measured, 0, 'f', 2)));
    }

    // A badge's text on its own tint, drawn on a card, as the kit's badges draw it.
    void badgesAreReadable_data() {
        // The rows hold QML rather than colours, so the test reads the tone and fill that the
        // badge itself ends up with.
        QTest::addColumn<QByteArray>("qml");
        QTest::newRow("soon") << QByteArray("SoonBadge {}");
        QTest::newRow("good") << QByteArray("PillBadge { text: \"On\"; tone: Theme.statusGood }");
        QTest::newRow("busy") << QByteArray("PillBadge { text: \"Idle\"; tone: Theme.statusBusy }");
        QTest::newRow("bad") << QByteArray("PillBadge { text: \"Off\"; tone: Theme.statusBad }");
        QTest::newRow("muted") << QByteArray("PillBadge { text: \"Off\"; tone: Theme.textMuted }");
    }

    void badgesAreReadable() {
        QFETCH(QByteArray, qml);
        testing::QmlFixture fixture;
        QObject* badge = fixture.loadInline(qml);
        QVERIFY(badge);
        const QColor card = QColor::fromRgba(Palette::card);
        // The badge's fill is laid over the card first, and the tone then over that result. Text
        // and ground are thus both the colours that reach the screen.
        const QColor fill = contrast::over(badge->property("color").value<QColor>(), card);
        const QColor tone = badge->property("tone").value<QColor>();
        const double measured = contrast::ratio(contrast::over(tone, fill), fill);
        QVERIFY2(
            measured >= contrast::largeText,
            qPrintable(
                QStringLiteral("%1 on %2: %3:1").arg(tone.name(), fill.name()).arg(measured, 0, 'f', 2)));
    }

    // Reference values for the formula that the readability tests rely on. Black on white is (1 +
    // 0.05) / (0 + 0.05) = 21, the highest ratio there is, and equal colours give 1, the lowest.
    void contrastOfKnownPairs_data() {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("expected");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("equal") << QColor(0x77, 0x77, 0x77) << QColor(0x77, 0x77, 0x77) << 1.0;
        QTest::newRow("grey 767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    }

    void contrastOfKnownPairs() {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, expected);
        QVERIFY(std::abs(contrast::ratio(a, b) - expected) < 0.01);
        // Swapping the colours must not change the ratio, since callers pass text and background
        // without first sorting them by lightness.
        QVERIFY(std::abs(contrast::ratio(b, a) - expected) < 0.01);
    }

    void buttonsFollowTheTheme() {
        testing::QmlFixture fixture;
        QObject* root = fixture.loadInline(
            "Column {\n"
            "  property alias filled: filled\n"
            "  property alias outlined: outlined\n"
            "  property alias plain: plain\n"
            "  PelmoraButton { id: filled; text: \"Connect\" }\n"
            "  PelmoraButton { id: outlined; look: PelmoraButton.Outlined; text: \"Later\" }\n"
            "  Button { id: plain; text: \"Plain\" }\n"
            "}");
        QVERIFY(root);
        auto* filled = root->property("filled").value<QQuickItem*>();
        auto* outlined = root->property("outlined").value<QQuickItem*>();
        auto* plain = root->property("plain").value<QQuickItem*>();
        // The background is read as a plain QObject, because the test needs just its properties
        // and not its type.
        const auto background = [](QQuickItem* button) {
            return button->property("background").value<QObject*>();
        };
        QCOMPARE(background(filled)->property("color").value<QColor>(), QColor::fromRgba(Palette::primary));
        QCOMPARE(background(filled)->property("radius").toReal(), 16.0);
        QCOMPARE(background(outlined)->property("radius").toReal(), 16.0);
        const QFont font = filled->property("font").value<QFont>();
        QCOMPARE(font.pixelSize(), 15);
        QCOMPARE(font.weight(), QFont::DemiBold);
        // The expected spacing is -0.1, so adding 0.1 should leave about zero; the tolerance
        // allows for rounding inside QFont.
        QVERIFY(std::abs(font.letterSpacing() + 0.1) < 0.01);
        QCOMPARE(font.family(), pelmoraFontFamily());
        // A plain control picks up the app-wide theme too.
        QCOMPARE(plain->property("palette").value<QObject*>()->property("button").value<QColor>(),
                 QColor::fromRgba(Palette::primary));
    }
};

QTEST_MAIN(ThemeTest)
#include "tst_theme.moc"
