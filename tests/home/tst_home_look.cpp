// What the home's layouts show by state: the status pill, hero, buttons and connect card (with
// their precedence), the recents, the Threat Protection badge and the protection score.
#include "home/home_look.h"
#include "home/protection_score.h"
#include "vpn/countries.h"

#include <QTest>

// Feeds fixed states into the HomeLook functions and ProtectionScore and compares the exact texts,
// colours and sizes that come back. Qt Test pairs each slot ending in _data with the slot of the
// same name and runs that slot once per row, with QFETCH and QTEST reading the row's columns by
// name. The recents and badge slots need no table and call the functions directly. No state is
// kept between slots, so they can run in any order.
class HomeLookTest : public QObject {
    Q_OBJECT
private slots:
    // The four rows cover every combination of connected and busy. Column order matters, since
    // each row streams its values in the order the columns were added.
    void byState_data() {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("card");
        // Colours are 0xAARRGGBB with full alpha. The U suffix makes the literals unsigned int,
        // the type behind QRgb; a value of another type would not match the column.
        QTest::addColumn<QRgb>("pillTone");
        QTest::addColumn<QRgb>("cardTone");
        QTest::newRow("idle") << false << false << "Unprotected"
                              << "Connect to VPN"
                              << "We'll find the best server for you"
                              << "connect"
                              << "Secure my connection"
                              << "Not secured" << 0xFFFF5A5FU << 0xFFFF5A5FU;
        // While connecting, only the hero subtitle names the country; the pill and the card keep
        // to the bare word.
        QTest::newRow("busy") << false << true << "Connecting…"
                              << "Connecting…"
                              << "Connecting to Germany…"
                              << "busy"
                              << "Working…"
                              << "Connecting…" << 0xFFFFB155U << 0xFFFFB155U;
        // The elapsed time appears in the subtitle and on the card but not in the pill, which
        // shows only the country.
        QTest::newRow("connected") << true << false << "Protected · Germany"
                                   << "You're protected"
                                   << "Protected · Germany · 04:09"
                                   << "disconnect"
                                   << "Disconnect"
                                   << "Protected · 04:09" << 0xFF21C982U << 0xFF21C982U;
        // A start still marked running while the tunnel reports connected.
        QTest::newRow("connected and starting") << true << true << "Protected · Germany"
                                                << "You're protected"
                                                << "Protected · Germany · 04:09"
                                                << "busy"
                                                << "Working…"
                                                << "Protected · 04:09" << 0xFF21C982U << 0xFF21C982U;
    }
    void byState() {
        QFETCH(bool, connected);
        QFETCH(bool, busy);
        // Country and time are the same for every row, so the expected texts above have to use
        // "Germany" and "04:09" too. In the idle row neither shows up.
        const ConnectionView view{connected, busy, QStringLiteral("Germany"), QStringLiteral("04:09")};
        QTEST(HomeLook::pillText(view), "pill");
        QTEST(HomeLook::heroTitle(view), "title");
        QTEST(HomeLook::heroSubtitle(view), "subtitle");
        // The button and its label follow busy first, while the texts and tones follow connected
        // first. With both flags set the pill reads "Protected · Germany" although the button is
        // still "busy".
        QTEST(HomeLook::buttonState(view), "button");
        QTEST(HomeLook::primaryLabel(view), "label");
        QTEST(HomeLook::cardStateText(view), "card");
        // Converted with rgba() because QTEST needs the same type as the column, QRgb rather than
        // QColor.
        QTEST(HomeLook::statusTone(view).rgba(), "pillTone");
        QTEST(HomeLook::cardTone(view).rgba(), "cardTone");
    }

    void recents() {
        QCOMPARE(HomeLook::recentsTitle({}), QStringLiteral("Quick connect"));
        // Without recents the cards are the first three available countries, in list order; the
        // second argument only marks which card is selected.
        const QVariantList quick = HomeLook::recentCards({}, QStringLiteral("DE"));
        QCOMPARE(quick.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(quick.at(i).toMap().value("code").toString(), availableCountries().at(size_t(i)).code);
        // Expects DE as the second available country, so reordering the head of that list breaks
        // this check even if the cards are still right.
        QVERIFY(quick.at(1).toMap().value("selected").toBool());
        QVERIFY(!quick.at(0).toMap().value("selected").toBool());

        const QList<Country> recents{countryByCode("JP"), countryByCode("SG")};
        QCOMPARE(HomeLook::recentsTitle(recents), QStringLiteral("Recents"));
        // Two recents give two cards: the list is not filled up to three, and the selected GB is
        // not added although it is not among them.
        const QVariantList cards = HomeLook::recentCards(recents, QStringLiteral("GB"));
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards.at(0).toMap().value("subtitle").toString(), QStringLiteral("Tokyo"));
        // No tag reads "Fastest".
        QCOMPARE(cards.at(1).toMap().value("subtitle").toString(), QStringLiteral("Fastest"));
    }

    void threatBadge() {
        // An unknown setting reads like an enabled one; only an explicit false shows "Off".
        QCOMPARE(HomeLook::threatBadgeText(std::nullopt), QStringLiteral("On"));
        QCOMPARE(HomeLook::threatBadgeText(true), QStringLiteral("On"));
        QCOMPARE(HomeLook::threatBadgeText(false), QStringLiteral("Off"));
    }

    // Dark web and threat add 25 each and the VPN 49.99, which makes 99.99 the highest score. The
    // number is shown rounded except at that maximum.
    void score_data() {
        QTest::addColumn<bool>("dwm");
        QTest::addColumn<bool>("threat");
        QTest::addColumn<bool>("vpn");
        QTest::addColumn<QString>("number");
        // The five characters of "99.99" get the smaller size, 17; the one- and two-digit numbers
        // in the other rows use 22.
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("band");
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<QString>("tagline");
        QTest::addColumn<QStringList>("nudges");
        QTest::newRow("all on") << true << true << true << "99.99" << 17 << "Maximum protection"
                                << 0xFF21C982U << "You're fully protected." << QStringList{};
        // The nudges come in a fixed order, dwm, threat, vpn, and the later rows drop the layers
        // that are on without reordering the rest.
        QTest::newRow("nothing on") << false << false << false << "0" << 22 << "Exposed" << 0xFFFF5A5FU
                                    << "Turn on protection to secure your device."
                                    << QStringList{"dwm +25%", "threat +25%", "vpn +49.99%"};
        // 49.99 is displayed as "50" but is still in the "Basic" band. The next row reaches a full
        // 50, shows the same number and is "Strong", so the band cannot be derived from the
        // displayed text.
        QTest::newRow("vpn only") << false << false << true << "50" << 22 << "Basic" << 0xFFFFB155U
                                  << "Almost there — turn on the rest for full protection."
                                  << QStringList{"dwm +25%", "threat +25%"};
        QTest::newRow("threat and dark web")
            << true << true << false << "50" << 22 << "Strong" << 0xFF3B82F6U
            << "You're partly protected — connect the VPN to reach 99.99%." << QStringList{"vpn +49.99%"};
        // 25 + 49.99 = 74.99, displayed as "75". With the VPN on, the tagline asks for the
        // remaining layers instead of the VPN.
        QTest::newRow("vpn and threat")
            << false << true << true << "75" << 22 << "Strong" << 0xFF3B82F6U
            << "Almost there — turn on the rest for full protection." << QStringList{"dwm +25%"};
        // A single side layer scores 25 and shares the "Basic" band with the VPN alone, but its
        // tagline points to the VPN because that is what is missing.
        QTest::newRow("one side layer") << false << true << false << "25" << 22 << "Basic" << 0xFFFFB155U
                                        << "You're partly protected — connect the VPN to reach 99.99%."
                                        << QStringList{"dwm +25%", "vpn +49.99%"};
    }
    void score() {
        QFETCH(bool, dwm);
        QFETCH(bool, threat);
        QFETCH(bool, vpn);
        const ProtectionScore score(dwm, threat, vpn);
        QTEST(score.numberText(), "number");
        QTEST(score.numberPixelSize(), "size");
        QTEST(score.band(), "band");
        QTEST(score.bandColor().rgba(), "colour");
        QTEST(score.tagline(), "tagline");
        // Joining id and gain, as in "vpn +49.99%", lets one list comparison check which layers
        // are off, their order and their gains.
        QStringList nudges;
        for (const ProtectionLayer& layer : score.offLayers())
            nudges << layer.id + u' ' + layer.gainText();
        QTEST(nudges, "nudges");
        QVERIFY(score.fraction() >= 0);
        const QVariantMap shown = score.toVariantMap();
        // The upper bound is read from the map and the lower one from the score itself, so
        // together they hold for each row only while both carry the same fraction.
        QVERIFY(shown.value("fraction").toDouble() <= 1.0);
        // Compares only the count; the content of the layers was checked above on the score.
        QCOMPARE(shown.value("offLayers").toList().size(), nudges.size());
    }
};

QTEST_MAIN(HomeLookTest)
#include "tst_home_look.moc"
