// The settings page's connection check on recorded system state: what it shows after a check, after
// output it cannot read, and that a tap while a check runs starts no second one.
#include "settings/connection_check_state.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QSignalSpy>
#include <QTest>
#include <QVariantMap>

using ConnectionCheck::SystemState;

namespace {

// Runs the connection check on recorded system state through a replaceable source and asserts the
// summary, findings and running flag that come out. leakingState() is the base for both tests, so
// the expected warnings follow from its resolver, route and links. The source from recorded()
// finishes without suspending, so its test asserts right after run(). The one from heldBack()
// waits for a signal, and its test has to deliver posted events before the result is there.
SystemState leakingState() {
    SystemState state;
    state.links =
        R"([{"ifindex":3,"ifname":"eth0","flags":["UP"]},{"ifindex":4,"ifname":"dovuvevude","flags":["UP"]}])";
    state.nftTables = R"({"nftables":[{"metainfo":{"json_schema_version":1}}]})";
    state.resolvConf = "nameserver 192.168.1.1\n";
    // The key repeats the nameserver of resolvConf, and the dev beside it is the eth0 named in the
    // second expected warning.
    state.routeGet.insert(QStringLiteral("192.168.1.1"), R"([{"dst":"192.168.1.1","dev":"eth0"}])");
    return state;
}

QCoro::Task<SystemState> recorded(SystemState state) {
    co_return state;
}

} // namespace

// A check that is still running until the test opens the gate.
class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

namespace {

// Keeps the raw pointers across the suspension, so the gate and the counter must outlive the
// check. The call is counted before the wait, which makes a check that is still running visible in
// the count.
QCoro::Task<SystemState> heldBack(Gate* gate, int* calls) {
    ++*calls;
    co_await qCoro(gate, &Gate::opened);
    co_return leakingState();
}

} // namespace

class ConnectionCheckStateTest : public QObject {
    Q_OBJECT
private slots:
    void showsWhatTheCheckFound_data();
    void showsWhatTheCheckFound();
    void oneCheckAtATime();
    // The source is static and outlasts a test, while the one in oneCheckAtATime refers to locals
    // of that test.
    void cleanup() { ConnectionCheckState::setSource({}); }
};

void ConnectionCheckStateTest::showsWhatTheCheckFound_data() {
    QTest::addColumn<QByteArray>("links");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QStringList>("warnings");
    QTest::newRow("leak") << leakingState().links << "A leak was found beside the VPN."
                          << QStringList{"DNS: outside the VPN, to 192.168.1.1",
                                         "Leak: DNS to 192.168.1.1 leaves through eth0"};
    // Only the links are replaced by this non-JSON text; the resolver and route still describe a
    // leak, yet no finding may be shown.
    QTest::newRow("unreadable output") << QByteArray("1: lo: <LOOPBACK,UP>")
                                       << "The system's network state could not be read." << QStringList{};
}

void ConnectionCheckStateTest::showsWhatTheCheckFound() {
    QFETCH(QByteArray, links);
    QFETCH(QString, summary);
    QFETCH(QStringList, warnings);
    SystemState state = leakingState();
    state.links = links;
    ConnectionCheckState::setSource([state] { return recorded(state); });
    ConnectionCheckState check;
    QCOMPARE(check.summary(), QStringLiteral("See whether DNS and IPv6 stay inside the VPN."));
    check.run();
    QVERIFY(!check.running());
    QCOMPARE(check.summary(), summary);
    // The expected flag is derived from the warnings: two give true, an empty list gives false.
    QCOMPARE(check.leakFound(), !warnings.isEmpty());
    QStringList warned;
    for (const QVariant& finding : check.findings())
        if (finding.toMap().value(QStringLiteral("warning")).toBool())
            warned << finding.toMap().value(QStringLiteral("text")).toString();
    QCOMPARE(warned, warnings);
    QCOMPARE(check.findings().isEmpty(), warnings.isEmpty());
}

void ConnectionCheckStateTest::oneCheckAtATime() {
    Gate gate;
    int calls = 0;
    ConnectionCheckState::setSource([&gate, &calls] { return heldBack(&gate, &calls); });
    ConnectionCheckState check;
    check.run();
    QVERIFY(check.running());
    QCOMPARE(check.summary(), QStringLiteral("Checking…"));
    check.run();
    QCOMPARE(calls, 1);
    // Made after both run() calls, so it counts just the one signal sent when the check finishes.
    QSignalSpy changed(&check, &ConnectionCheckState::changed);
    emit gate.opened();
    // The check resumes from the event loop, where the emission posted its resumption.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(changed.count(), 1);
    QVERIFY(!check.running());
    QVERIFY(check.leakFound());
}

QTEST_GUILESS_MAIN(ConnectionCheckStateTest)
#include "tst_connection_check_state.moc"
