// The tunnel over a poor uplink: the field lab's wired uplink loses 5 % of its frames and delays
// each by 200 ± 50 ms, both ways. With the service's own timings the start still has its handshake
// within its time limit, and a minute of traffic through the tunnel never reads as a lost exit.
#include "e2e_network.h"
#include "field_lab.h"
#include "lossy_link.h"
#include "service_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr LossyLink::Shape uplinkShape{5, 200, 50};
// A minute of echoes, five a second: a stall check that took the losses for a dead exit would
// have them in a row often enough, a live tunnel never goes three seconds without an answer.
constexpr int echoes = 300;
constexpr auto echoInterval = "0.2";

struct EchoSummary {
    int sent = 0;
    int answered = 0;
    QString roundTrip;
};

EchoSummary summaryOf(const QString& output) {
    EchoSummary summary;
    const QRegularExpressionMatch counts =
        QRegularExpression(QStringLiteral("(\\d+) packets transmitted, (\\d+) received")).match(output);
    if (counts.hasMatch()) {
        summary.sent = counts.captured(1).toInt();
        summary.answered = counts.captured(2).toInt();
    }
    summary.roundTrip =
        QRegularExpression(QStringLiteral("rtt min/avg/max/mdev = (\\S+) ms")).match(output).captured(1);
    return summary;
}

} // namespace

class LossyLinkTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void tunnelHoldsOverLoss();
    void cleanup();
    void cleanupTestCase();

private:
    QTemporaryDir m_dir;
    E2eNetwork m_net;
    std::unique_ptr<FieldLab> m_lab;
    QString m_interface;
    QString m_config;
};

void LossyLinkTest::initTestCase() {
    if (const QString reason = E2eNetwork::unavailableReason(); !reason.isEmpty()) QSKIP(qPrintable(reason));
    if (const QString reason = FieldLab::unavailableReason(); !reason.isEmpty()) QSKIP(qPrintable(reason));
    if (const QString reason = LossyLink::unavailableReason(); !reason.isEmpty()) QSKIP(qPrintable(reason));
    if (!E2eNetwork::insideClientNamespace()) QSKIP("run through its own main, which builds the network");
    m_net = E2eNetwork::fromEnvironment();
    m_interface = QStringLiteral("pell") + m_net.clientNs.section('-', -1);
    m_lab = std::make_unique<FieldLab>(m_net, uplinkShape);
    // A full IPv4 tunnel: every echo crosses the lossy uplink inside it.
    m_config = m_net.addClient().replace(QRegularExpression(QStringLiteral("AllowedIPs = .*")),
                                         QStringLiteral("AllowedIPs = 0.0.0.0/0"));
}

void LossyLinkTest::tunnelHoldsOverLoss() {
    // The service's own timings, as users have them.
    ServiceProcess h(m_dir.filePath(QStringLiteral("run")), m_interface, {});
    QVERIFY(h.reported(QStringLiteral("disconnected"), 5000));
    h.call(QStringLiteral("initialize"), {{QStringLiteral("killSwitch"), false},
                                          {QStringLiteral("tunnelWanted"), true},
                                          {QStringLiteral("allowLocalNetworks"), true}});
    QElapsedTimer clock;
    clock.start();
    h.call(QStringLiteral("start"), {{QStringLiteral("serverAddress"), m_net.exitEndpoint},
                                     {QStringLiteral("wgQuickConfig"), m_config},
                                     {QStringLiteral("providerBundleIdentifier"), QStringLiteral("test")},
                                     {QStringLiteral("location"), QStringLiteral("DE")}});
    // A start without a handshake within its limit ends in "no_connection"; the limit stays
    // below this wait.
    QVERIFY2(h.reaches(QStringLiteral("connected"), 25000), qPrintable(h.stages().join(' ')));
    QVERIFY2(!h.stages().contains(QStringLiteral("no_connection")), qPrintable(h.stages().join(' ')));
    const qint64 connectMs = clock.elapsed();

    h.clearStages();
    const qsizetype logged = h.log().size();
    QProcess ping;
    ping.setProcessChannelMode(QProcess::MergedChannels);
    ping.start(QStringLiteral("ping"), {"-n", "-q", "-i", echoInterval, "-W", "2", "-c",
                                        QString::number(echoes), m_lab->echoAddress(false)});
    QVERIFY(ping.waitForStarted(5000));
    // Meanwhile the stage changes arrive as they come.
    QVERIFY(QTest::qWaitFor([&] { return ping.state() == QProcess::NotRunning; }, 120000));
    const QString output = QString::fromUtf8(ping.readAll());
    const EchoSummary echo = summaryOf(output);
    const QString during = h.log().mid(logged);
    qInfo("connected %lld ms after the start; %d of %d echoes through the tunnel answered (%d lost), round "
          "trip min/avg/max/mdev %s ms; stage changes meanwhile: %s",
          qlonglong(connectMs), echo.answered, echo.sent, echo.sent - echo.answered,
          qPrintable(echo.roundTrip), h.stages().isEmpty() ? "none" : qPrintable(h.stages().join(' ')));
    QCOMPARE(echo.sent, echoes);
    // Not a stage change for a minute of traffic: no "no_connection", no "reconnect".
    QCOMPARE(h.stages(), QStringList());
    QVERIFY2(!during.contains(QStringLiteral("sessions renewed")), qPrintable(during));
    // The link really loses; yet the tunnel carries what it does not lose.
    QVERIFY2(echo.answered < echo.sent, qPrintable(output));
    QVERIFY2(echo.answered >= echo.sent * 8 / 10, qPrintable(output));

    h.call(QStringLiteral("stop"), {});
    QVERIFY(h.reaches(QStringLiteral("disconnected"), 15000));
}

void LossyLinkTest::cleanup() {
    runCommand({"ip", "link", "delete", m_interface});
    QDir(m_dir.filePath(QStringLiteral("run"))).removeRecursively();
}

void LossyLinkTest::cleanupTestCase() {
    m_lab.reset();
}

int main(int argc, char** argv) {
    // The service never sets a resolver for this tunnel; the file is bound over anyway, so a fault
    // would not reach the machine's own.
    if (E2eNetwork::insideClientNamespace() && !E2eNetwork::ownResolvConf("nameserver 192.168.10.1\n")) {
        qCritical("cannot give the test a resolv.conf of its own");
        return 1;
    }
    QCoreApplication app(argc, argv);
    if (!E2eNetwork::insideClientNamespace() && E2eNetwork::unavailableReason().isEmpty() &&
        FieldLab::unavailableReason().isEmpty() && LossyLink::unavailableReason().isEmpty()) {
        const int result = E2eNetwork::runInClientNamespace(app.arguments().mid(1), 170000);
        FieldLab::removeNamespaces(QString::number(QCoreApplication::applicationPid() % 100000));
        return result;
    }
    LossyLinkTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lossy_link.moc"
