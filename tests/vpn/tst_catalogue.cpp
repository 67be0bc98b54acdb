/*
 * Checks the country catalogue and the mapping between stage codes and VpnStage values, using
 * plain function calls and no window. Country lookup turns a code into an entry and falls back to
 * the United Kingdom, while matching runs a search text over the available and the coming-soon
 * lists. Stage codes are read by two functions, one for events and one for query replies, which
 * treat some codes differently. Apart from the last test, each is a table plus a short body that
 * runs once per row.
 */
#include "vpn/countries.h"
#include "vpn/vpn_stage.h"

#include <QTest>

class CatalogueTest : public QObject {
    Q_OBJECT
private slots:
    void lookup_data();
    void lookup();
    void matching_data();
    void matching();
    void eventAndQueryMapping_data();
    void eventAndQueryMapping();
    void busyStages();
};

void CatalogueTest::lookup_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("available") << "DE"
                               << "Germany";
    QTest::newRow("three letters") << "USW"
                                   << "United States · West";
    QTest::newRow("coming soon") << "SG"
                                 << "Singapore";
    QTest::newRow("lower case falls back") << "gb"
                                           << "United Kingdom";
    // This row proves that lookup is case-sensitive. "gb" gives the United Kingdom either way, but
    // "de" would give Germany if case were ignored.
    QTest::newRow("lower case of another") << "de"
                                           << "United Kingdom";
    QTest::newRow("empty") << ""
                           << "United Kingdom";
    QTest::newRow("no longer offered") << "ZZ"
                                       << "United Kingdom";
}

void CatalogueTest::lookup() {
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(countryByCode(code).name, name);
}

void CatalogueTest::matching_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("empty matches all")
        << "" << QStringList{"GB", "DE", "USE", "USW", "AU", "CA", "ES", "FR", "JP", "NL", "SG"};
    // The text may sit anywhere in a field: AU is found through a name that merely contains "us",
    // as Australia does.
    QTest::newRow("us by code and name") << "us" << QStringList{"USE", "USW", "AU"};
    QTest::newRow("use case, coming soon too")
        << "stream" << QStringList{"GB", "USE", "USW", "AU", "FR", "JP", "SG"};
    QTest::newRow("tag") << "coast" << QStringList{"USE", "USW"};
    QTest::newRow("tag any case") << "sYdNeY" << QStringList{"AU"};
    // A trimmed blank would be an empty query and match all eleven. Untrimmed, it finds only
    // entries with a space somewhere in their searched text.
    QTest::newRow("blank is not trimmed") << " " << QStringList{"GB", "USE", "USW", "DE"};
    QTest::newRow("no match") << "zzz" << QStringList{};
}

void CatalogueTest::matching() {
    QFETCH(QString, query);
    QFETCH(QStringList, codes);
    QStringList found;
    // Pointers to the two lists are looped over, so neither list is copied.
    for (const auto* list : {&availableCountries(), &comingSoonCountries()})
        for (const Country& country : *list)
            if (countryMatches(country, query)) found << country.code;
    // Both sides are sorted, so the test fixes which countries match but not their order. A
    // country found twice would still fail, since the lists would differ in length.
    std::sort(found.begin(), found.end());
    std::sort(codes.begin(), codes.end());
    QCOMPARE(found, codes);
}

void CatalogueTest::eventAndQueryMapping_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<VpnStage>("onEvent");
    QTest::addColumn<VpnStage>("onQuery");
    QTest::newRow("connected") << "connected" << VpnStage::connected << VpnStage::connected;
    QTest::newRow("wait") << "wait_connection" << VpnStage::waitingConnection << VpnStage::waitingConnection;
    QTest::newRow("prepare") << "prepare" << VpnStage::preparing << VpnStage::preparing;
    QTest::newRow("no_connection") << "no_connection" << VpnStage::noConnection << VpnStage::noConnection;
    // The two readers part ways here: as an event "denied" counts as disconnected, while a query
    // reply keeps it as its own stage.
    QTest::newRow("denied") << "denied" << VpnStage::disconnected << VpnStage::denied;
    // The fallback differs too. An unknown code becomes noConnection from an event but
    // disconnected from a query.
    QTest::newRow("unknown") << "warp" << VpnStage::noConnection << VpnStage::disconnected;
    // Codes are separate strings, not the enumerator names: the waiting stage is spelled
    // "wait_connection".
    QTest::newRow("value name, not code")
        << "waitingConnection" << VpnStage::noConnection << VpnStage::disconnected;
    QTest::newRow("case matters") << "Connected" << VpnStage::noConnection << VpnStage::disconnected;
}

void CatalogueTest::eventAndQueryMapping() {
    QFETCH(QString, code);
    QFETCH(VpnStage, onEvent);
    QFETCH(VpnStage, onQuery);
    QCOMPARE(VpnStages::fromEvent(code), onEvent);
    QCOMPARE(VpnStages::fromQuery(code), onQuery);
}

void CatalogueTest::busyStages() {
    // A query that brought no code at all reads as disconnected, the same as one with an unknown
    // code.
    QCOMPARE(VpnStages::fromQuery(std::nullopt), VpnStage::disconnected);
    QStringList busy;
    // The loop relies on the values running from 0 without gaps and on exiting being the last. A
    // stage added after it would not be visited.
    for (int i = 0; i <= int(VpnStage::exiting); ++i)
        if (VpnStages::isBusy(VpnStage(i))) busy << VpnStages::code(VpnStage(i));
    // The result comes in enumerator order, so reordering the enum changes this list even when the
    // same stages are busy.
    QCOMPARE(busy, (QStringList{"connecting", "disconnecting", "wait_connection", "authenticating",
                                "reconnect", "prepare", "exiting"}));
}

QTEST_GUILESS_MAIN(CatalogueTest)
#include "tst_catalogue.moc"
