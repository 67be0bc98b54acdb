// The privileged helper under commands that overlap: sequences of "start" and "stop" sent in one
// write or with small gaps, against wireguard-go (or the kernel) in a network namespace of its
// own. Whatever the order, the last command wins and the stage is what the interface really is.
// An old handshake on a tunnel nobody uses is no drop; one the exit no longer answers is.
#include "e2e_network.h"
#include "service_process.h"
#include "tunnel_paths.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class HelperSequenceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void lastCommandWins_data();
    void lastCommandWins();
    void idleTunnelIsNoDrop();
    void cleanup();

private:
    QString configPath() const { return TunnelPaths::configPath(m_dir.path(), m_interface); }

    QTemporaryDir m_dir;
    E2eNetwork m_net;
    QString m_interface;
    QVariantMap m_start;
};

void HelperSequenceTest::initTestCase() {
    if (const QString reason = E2eNetwork::unavailableReason(); !reason.isEmpty()) QSKIP(qPrintable(reason));
    if (!E2eNetwork::insideClientNamespace()) QSKIP("run through its own main, which builds the network");
    m_net = E2eNetwork::fromEnvironment();
    // The userspace socket's folder is shared by all namespaces: the name is this run's own.
    m_interface = QStringLiteral("pels%1").arg(QCoreApplication::applicationPid() % 100000);
    const QString config = m_net.addClient();
    m_start = {{QStringLiteral("serverAddress"), m_net.exitEndpoint},
               {QStringLiteral("wgQuickConfig"), config},
               {QStringLiteral("providerBundleIdentifier"), QStringLiteral("test")},
               {QStringLiteral("location"), QStringLiteral("DE")}};
}

void HelperSequenceTest::lastCommandWins_data() {
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<int>("gapMs");
    // Connect first and wait for "reconnect" (the exit cut off, with a short stale-handshake time),
    // then the exit back.
    QTest::addColumn<bool>("fromReconnect");
    QTest::addColumn<QStringList>("timings");
    QTest::addColumn<QString>("finalStage");
    // Once connected, the exit is cut off for good.
    QTest::addColumn<bool>("exitGone");

    const QStringList plain;
    const QString connected = QStringLiteral("connected");
    const QString disconnected = QStringLiteral("disconnected");
    const QStringList startStop{"start", "stop"};
    const QStringList startStart{"start", "start"};
    const QStringList stopStart{"stop", "start"};
    const QStringList startStopStart{"start", "stop", "start"};
    // 0: one write; 40 ms: while wg-quick brings the interface up; 150 ms: around the handshake.
    for (const int gap : {0, 40, 150}) {
        const QByteArray suffix =
            gap == 0 ? QByteArray(" in one write") : " " + QByteArray::number(gap) + " ms apart";
        QTest::newRow("start;stop" + suffix) << startStop << gap << false << plain << disconnected << false;
        QTest::newRow("start;start" + suffix) << startStart << gap << false << plain << connected << false;
        QTest::newRow("stop;start" + suffix) << stopStart << gap << false << plain << connected << false;
        QTest::newRow("start;stop;start" + suffix)
            << startStopStart << gap << false << plain << connected << false;
    }
    const QStringList staleSoon{"--stale-handshake", "3", "--reconnect-limit", "600"};
    QTest::newRow("start during reconnect")
        << QStringList{"start"} << 0 << true << staleSoon << connected << false;
    QTest::newRow("stop during reconnect")
        << QStringList{"stop"} << 0 << true << staleSoon << disconnected << false;
    // No recovery within the reconnect limit: taken down.
    const QStringList dropSoon{"--stale-handshake", "2", "--reconnect-limit", "4"};
    QTest::newRow("reconnect limit reached")
        << QStringList{"start"} << 0 << false << dropSoon << QStringLiteral("no_connection") << true;
}

void HelperSequenceTest::lastCommandWins() {
    QFETCH(QStringList, commands);
    QFETCH(int, gapMs);
    QFETCH(bool, fromReconnect);
    QFETCH(QStringList, timings);
    QFETCH(QString, finalStage);
    QFETCH(bool, exitGone);

    ServiceProcess helper(m_dir.path(), m_interface, timings);
    QVERIFY2(helper.reaches(QStringLiteral("disconnected"), 5000),
             "the helper did not report its first stage");
    if (fromReconnect) {
        const QList<qint64> start = helper.send({QStringLiteral("start")}, m_start, 0);
        QVERIFY(helper.answered(start, 10000));
        QVERIFY2(helper.reaches(QStringLiteral("connected"), 10000), qPrintable(helper.stages().join(' ')));
        m_net.setExitReachable(false);
        QVERIFY2(helper.reaches(QStringLiteral("reconnect"), 20000), qPrintable(helper.stages().join(' ')));
        m_net.setExitReachable(true);
    }

    const QList<qint64> ids = helper.send(commands, m_start, gapMs);
    QVERIFY2(helper.answered(ids, 30000), qPrintable(helper.stages().join(' ')));
    for (const qint64 id : ids)
        QVERIFY_THROWS_NO_EXCEPTION(helper.answer(id));
    if (exitGone) {
        QVERIFY2(helper.reaches(QStringLiteral("connected"), 10000), qPrintable(helper.stages().join(' ')));
        m_net.setExitReachable(false);
        // The drop, then the tries, which find nobody.
        QVERIFY2(helper.reaches(QStringLiteral("reconnect"), 20000), qPrintable(helper.stages().join(' ')));
    }
    QVERIFY2(helper.reaches(finalStage, 25000), qPrintable(helper.stages().join(' ')));

    QCOMPARE(helper.stageAnswer(), finalStage);
    const bool up = finalStage == QLatin1String("connected");
    QCOMPARE(TunnelPaths::interfacePresent(m_interface), up);
    QCOMPARE(QFileInfo::exists(configPath()), up);
    QCOMPARE(QFileInfo::exists(TunnelPaths::recordPath(m_dir.path(), m_interface)), up);
}

void HelperSequenceTest::idleTunnelIsNoDrop() {
    // Without a keepalive an idle client sends nothing, so WireGuard makes no handshake by itself.
    QVariantMap start = m_start;
    start.insert(QStringLiteral("wgQuickConfig"),
                 start.value(QStringLiteral("wgQuickConfig"))
                     .toString()
                     .remove(QRegularExpression(QStringLiteral("PersistentKeepalive.*\n"))));
    ServiceProcess helper(m_dir.path(), m_interface, {"--stale-handshake", "5", "--reconnect-limit", "30"});
    QVERIFY2(helper.reaches(QStringLiteral("disconnected"), 5000),
             "the helper did not report its first stage");
    QVERIFY(helper.answered(helper.send({QStringLiteral("start")}, start, 0), 10000));
    QVERIFY2(helper.reaches(QStringLiteral("connected"), 10000), qPrintable(helper.stages().join(' ')));
    QCOMPARE(runCommand({"ping", "-c", "1", "-W", "3", m_net.exitTunnelAddress}), 0);
    helper.clearStages();
    // Nobody uses the tunnel for more than twice the limit: its handshake is old, the exit is fine.
    QTest::qWait(12000);
    QVERIFY2(helper.stages().isEmpty(), qPrintable(helper.stages().join(' ')));
    QCOMPARE(helper.stageAnswer(), QStringLiteral("connected"));
    QCOMPARE(runCommand({"ping", "-c", "1", "-W", "3", m_net.exitTunnelAddress}), 0);

    // The exit gone while the tunnel is used: the drop.
    m_net.setExitReachable(false);
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     runCommand({"ping", "-c", "1", "-W", "1", m_net.exitTunnelAddress});
                     return helper.stages().contains(QStringLiteral("no_connection"));
                 },
                 25000),
             qPrintable(helper.stages().join(' ')));
    QVERIFY(helper.answered(helper.send({QStringLiteral("stop")}, start, 0), 20000));
    QVERIFY2(helper.reaches(QStringLiteral("disconnected"), 20000), qPrintable(helper.stages().join(' ')));
}

void HelperSequenceTest::cleanup() {
    // Each case starts from no tunnel and a reachable exit, whatever the last one left.
    m_net.setExitReachable(true);
    if (TunnelPaths::interfacePresent(m_interface)) runCommand({"ip", "link", "delete", "dev", m_interface});
    QFile::remove(configPath());
    QFile::remove(TunnelPaths::recordPath(m_dir.path(), m_interface));
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!E2eNetwork::insideClientNamespace() && E2eNetwork::unavailableReason().isEmpty())
        return E2eNetwork::runInClientNamespace(app.arguments().mid(1), 200000);
    HelperSequenceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_helper_sequences.moc"
