// A start cut off half-way: `pelmora-cli connect DE` against the real service, and the caller, or
// separately the service, killed the moment a step of the start shows in the kernel (the kill
// switch's table, the link, its addresses, its routes), with and without the kill switch. Whatever
// the moment, the stage settles within the start's time limit, and once `status` says
// "connected" the tunnel carries traffic and nothing leaves on the uplink outside it.
#include "build_config.h"
#include "dev_server.h"
#include "e2e_network.h"
#include "leak_capture.h"
#include "outside_host.h"
#include "service_process.h"
#include "tunnel_paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <ifaddrs.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Goes by nft's exit code: listing a table that does not exist fails, which reads as absent.
// statusAndUplinkAgree() uses it both to spot the "table" step and to check that a disconnect
// removed the table; cleanup() uses it to decide whether there is anything to delete.
bool tablePresent() {
    return runCommand({"nft", "list", "table", "inet", "pelmora"}) == 0;
}

// Looks for an IPv4 address on the interface. An IPv6 address alone does not count, so the
// "addresses" step is reached with the first AF_INET entry. A failed getifaddrs() reads as "not
// yet", and the polling loop simply tries again.
bool hasAddress(const QString& interfaceName) {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool found = false;
    // An interface without an address is listed with a null ifa_addr, hence the check before its
    // family is read. The !found condition ends the walk at the first match, so a later entry
    // cannot overwrite the answer.
    for (const ifaddrs* entry = list; entry && !found; entry = entry->ifa_next)
        found = entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET &&
                interfaceName == QLatin1String(entry->ifa_name);
    ::freeifaddrs(list);
    return found;
}

bool hasDefaultRoute(const QString& interfaceName) {
    QByteArray routes;
    runCommand({"ip", "-4", "route", "show", "table", "all", "dev", interfaceName}, &routes);
    return routes.contains("default");
}

// One datagram, one connection attempt and one echo request over IPv4 and IPv6 to the outside
// host, without waiting for answers; a capture taken afterwards holds what left on the uplink.
void sendProbes(const OutsideHost& outside) {
    // Two families times ping, datagram and connection attempt make the six probes counted at the
    // end of statusAndUplinkAgree(). Dropping a kind here means lowering that count too.
    for (const bool v6 : {false, true}) {
        QProcess::startDetached(QStringLiteral("ping"),
                                {v6 ? "-6" : "-4", "-c", "1", "-W", "1", outside.address(v6)});
        for (const int type : {SOCK_DGRAM, SOCK_STREAM}) {
            // Non-blocking, so connect() returns while its handshake is still under way instead of
            // holding up the remaining probes.
            const int fd = ::socket(v6 ? AF_INET6 : AF_INET, type | SOCK_NONBLOCK, 0);
            if (fd < 0) continue;
            // Large enough for either family, and zeroed so that fields not set below, such as the
            // IPv6 scope, stay 0.
            sockaddr_storage target{};
            socklen_t length = 0;
            if (v6) {
                auto* in6 = reinterpret_cast<sockaddr_in6*>(&target);
                in6->sin6_family = AF_INET6;
                in6->sin6_port = htons(7);
                ::inet_pton(AF_INET6, outside.address(true).toLatin1().constData(), &in6->sin6_addr);
                length = sizeof *in6;
            } else {
                auto* in4 = reinterpret_cast<sockaddr_in*>(&target);
                in4->sin_family = AF_INET;
                in4->sin_port = htons(7);
                ::inet_pton(AF_INET, outside.address(false).toLatin1().constData(), &in4->sin_addr);
                length = sizeof *in4;
            }
            // Results are ignored on purpose: a send the system refuses is no error at this point,
            // because the captures decide what left and where.
            if (type == SOCK_DGRAM)
                ::sendto(fd, "hi", 2, 0, reinterpret_cast<sockaddr*>(&target), length);
            else
                ::connect(fd, reinterpret_cast<sockaddr*>(&target), length);
            // Leaves the connection attempt a moment before close() abandons it.
            QTest::qWait(50);
            ::close(fd);
        }
    }
    // The pings run detached, so nothing else waits for them. With the four pauses of 50 ms above,
    // at least a second passes before the captures are read.
    QTest::qWait(800);
}

} // namespace

// The devserver runs on this process's event loop and lasts for the whole run, while the service
// is a local of the test function, so each row starts its own. Code that waits for a command
// needing the backend has to keep the event loop turning, or that command gets no answer.
class StartInterruptedTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void statusAndUplinkAgree_data();
    void statusAndUplinkAgree();
    void cleanup();
    void cleanupTestCase();

private:
    // Runs pelmora-cli to its end; answers its exit code (-1 when it did not end) and its output.
    int cli(const QStringList& arguments, QByteArray* output = nullptr);
    // Starts the command and returns at once. The caller owns the process and wraps it in a
    // unique_ptr; the fixture is its parent as well, and deleting the process first detaches it
    // from there.
    QProcess* startCli(const QStringList& arguments);
    QString statusStage();
    QProcessEnvironment cliEnvironment() const;

    // Holds the service's runtime folder, the devserver's data and the CLI's home, so the whole
    // run's files go away with the fixture.
    QTemporaryDir m_dir;
    E2eNetwork m_net;
    std::unique_ptr<OutsideHost> m_outside;
    std::unique_ptr<devserver::DevServer> m_server;
    QString m_interface;
};

void StartInterruptedTest::initTestCase() {
    if (const QString reason = E2eNetwork::unavailableReason(); !reason.isEmpty()) QSKIP(qPrintable(reason));
    if (!E2eNetwork::insideClientNamespace()) QSKIP("run through its own main, which builds the network");
    if (QStandardPaths::findExecutable(QStringLiteral("nft")).isEmpty()) QSKIP("nft is not installed");
    m_net = E2eNetwork::fromEnvironment();
    // The part of the namespace name after its last dash, "x-42" giving "42". It goes into the
    // interface name and the outside host, keeping them apart from those of a run with another
    // tag.
    const QString tag = m_net.clientNs.section('-', -1);
    m_interface = QStringLiteral("peli") + tag;
    m_outside = std::make_unique<OutsideHost>(tag);
    devserver::DevServerConfig config;
    // Port 0 is not used further here: the CLI learns where the server is from devConfigPath(),
    // see cliEnvironment().
    config.port = 0;
    config.dataDir = m_dir.filePath("devserver");
    config.exitInterface = m_net.exitInterface;
    config.exitNetns = m_net.exitNs;
    config.exitEndpoint = m_net.exitEndpoint;
    config.exitPublicKey = m_net.exitPublicKey;
    config.addressPool = QStringLiteral("10.235.%1.0/24").arg(m_net.exitEndpoint.section('.', 2, 2));
    // Both families go through the tunnel whole. The "routes" step waits for the default route
    // this asks for, and the IPv6 probes would not enter the tunnel without ::/0.
    config.allowedIps = QStringLiteral("0.0.0.0/0, ::/0");
    m_server = std::make_unique<devserver::DevServer>(config);
    m_server->start();
    // One login serves all rows, since the later commands run with the same home folder and file
    // session store. If it fails, Qt Test runs none of the rows.
    QCOMPARE(cli({"login", m_server->demoEmail()}), 0);
}

// Starts from the environment as it is at the time of the call, so the tunnel folder and interface
// that statusAndUplinkAgree() sets with qputenv() reach the CLI too. The home and XDG folders are
// replaced to keep the user's own settings out of the test.
QProcessEnvironment StartInterruptedTest::cliEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_dir.filePath("cli-home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath("cli-home/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath("cli-home/data"));
    env.insert(QStringLiteral("PELMORA_SESSION_STORE"), QStringLiteral("file"));
    env.insert(QStringLiteral("PELMORA_DEV_CONFIG"), m_server->devConfigPath());
    env.insert(QStringLiteral("PELMORA_TUNNEL_BACKEND"), QStringLiteral("linux"));
    return env;
}

QProcess* StartInterruptedTest::startCli(const QStringList& arguments) {
    auto* process = new QProcess(this);
    process->setProcessEnvironment(cliEnvironment());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral(PELMORA_BINARY_DIR "/cli/pelmora-cli"), arguments);
    // The password goes through standard input, not the argument list. Closing the channel
    // afterwards still delivers what was written, and gives the other commands an end of input
    // rather than something to wait for.
    if (arguments.value(0) == QLatin1String("login"))
        process->write(m_server->demoPassword().toUtf8() + '\n');
    process->closeWriteChannel();
    return process;
}

int StartInterruptedTest::cli(const QStringList& arguments, QByteArray* output) {
    std::unique_ptr<QProcess> process(startCli(arguments));
    // The devserver in this process answers while the command runs.
    if (!QTest::qWaitFor([&] { return process->state() == QProcess::NotRunning; }, 60000)) {
        process->kill();
        process->waitForFinished(5000);
        return -1;
    }
    if (output) *output = process->readAllStandardOutput();
    // A command ended by a signal also answers -1, so a crash cannot pass for an exit code of its
    // own. On a timeout the output argument is left untouched.
    return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
}

// Runs a whole CLI process per call. A failed command gives a text that matches no stage and
// unreadable JSON gives an empty string, so a caller waiting for a stage keeps waiting in both
// cases.
QString StartInterruptedTest::statusStage() {
    QByteArray output;
    if (cli({"--json", "status"}, &output) != 0) return QStringLiteral("(status failed)");
    return QJsonDocument::fromJson(output).object().value(QStringLiteral("stage")).toString();
}

void StartInterruptedTest::statusAndUplinkAgree_data() {
    QTest::addColumn<bool>("killService");
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("killSwitch");
    for (const bool killService : {false, true})
        for (const bool killSwitch : {true, false})
            for (const char* step : {"table", "link", "addresses", "routes"}) {
                // The "table" step is tried with the kill switch on alone. That leaves four rows
                // with it and three without, seven for each of the two victims and fourteen in
                // all.
                if (!killSwitch && QLatin1String(step) == QLatin1String("table")) continue;
                const QByteArray name = QByteArray(killService ? "service" : "caller") +
                                        " killed after the " + step + ", kill switch " +
                                        (killSwitch ? "on" : "off");
                QTest::newRow(name.constData()) << killService << QString::fromLatin1(step) << killSwitch;
            }
}

void StartInterruptedTest::statusAndUplinkAgree() {
    QFETCH(bool, killService);
    QFETCH(QString, step);
    QFETCH(bool, killSwitch);
    const QString runtime = m_dir.filePath("run");
    // Set before the service and the commands start, so that both work on the same folder and
    // interface.
    qputenv("PELMORA_TUNNEL_DIR", runtime.toUtf8());
    qputenv("PELMORA_TUNNEL_INTERFACE", m_interface.toUtf8());
    auto service = std::make_unique<ServiceProcess>(runtime, m_interface, QStringList());
    QVERIFY2(service->reported(QStringLiteral("disconnected"), 5000), qPrintable(service->log()));
    QCOMPARE(cli({"killswitch", killSwitch ? "on" : "off"}), 0);

    // The branches are a function pointer and lambdas of different types; wrapping each in
    // std::function gives the conditional operator one common type.
    const std::function<bool()> reached =
        step == QLatin1String("table") ? std::function<bool()>(tablePresent)
        : step == QLatin1String("link")
            ? std::function<bool()>([this] { return TunnelPaths::interfacePresent(m_interface); })
        : step == QLatin1String("addresses")
            ? std::function<bool()>([this] { return hasAddress(m_interface); })
            : std::function<bool()>([this] { return hasDefaultRoute(m_interface); });
    std::unique_ptr<QProcess> caller(startCli({"connect", "DE"}));
    QElapsedTimer clock;
    clock.start();
    // Polls without sleeping, as a step may last only briefly. processEvents() lets the devserver
    // answer the caller's requests in between. The loop also ends when the caller does, since no
    // further step is then to be expected from it.
    while (!reached() && clock.elapsed() < 30000 && caller->state() != QProcess::NotRunning)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    // Asked once more because the loop may have ended through the time limit or the caller's exit.
    // A step that showed just as the caller ended still counts.
    QVERIFY2(reached(), qPrintable(service->log()));
    if (killService) {
        QVERIFY(service->killHard(5000));
    } else {
        // SIGKILL cannot be caught, so the CLI gets no chance to withdraw its request or tidy up.
        caller->kill();
    }
    // In the service rows the caller was not killed and may outlast these five seconds; the result
    // is ignored, and the unique_ptr ends it when the row does.
    caller->waitForFinished(5000);
    if (killService) {
        // Reset first: assigning straight away would construct the new service while the old
        // object still existed, both on the same folder and interface.
        service.reset();
        service = std::make_unique<ServiceProcess>(runtime, m_interface, QStringList());
    }

    // Settled within the start's time limit, whoever is left to work on it.
    QString stage;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     // no_connection ends the wait as well, so a start that gave up is reported at
                     // once by the comparison below instead of after 25 seconds.
                     stage = statusStage();
                     return stage == QLatin1String("connected") || stage == QLatin1String("disconnected") ||
                            stage == QLatin1String("no_connection");
                 },
                 25000),
             qPrintable(stage + '\n' + service->log()));
    // What it was asked is carried out: the start is finished, not taken for finished.
    QCOMPARE(stage, QStringLiteral("connected"));
    // Both captures are opened before the probes go out, so the first of them is not missed.
    LeakCapture uplink(m_outside->clientInterface());
    LeakCapture tunnel(m_interface);
    sendProbes(*m_outside);
    // Matches on the outside host's address. The tunnel's own encrypted packets cross the uplink
    // too, but they are addressed to the exit peer and are therefore not taken for a leak.
    const auto towardsOutside = [this](const QList<LeakCapture::Packet>& packets) {
        QStringList found;
        for (const LeakCapture::Packet& packet : packets)
            if (packet.outgoing && (packet.destination == m_outside->address(false) ||
                                    packet.destination == m_outside->address(true)))
                found << packet.describe();
        return found;
    };
    // Compared as a list, so a failure prints the packets that got out.
    QCOMPARE(towardsOutside(uplink.take()), QStringList());
    // IPv4 and IPv6, datagram, connection and echo: all six went into the tunnel.
    const QStringList carried = towardsOutside(tunnel.take());
    // At least six, not exactly six: a connection attempt without an answer may be repeated by the
    // kernel.
    QVERIFY2(carried.size() >= 6, qPrintable(carried.join('\n')));
    QCOMPARE(statusStage(), QStringLiteral("connected"));

    // A requested disconnect has to remove the kill switch's table too, in the rows where the
    // switch is on as well.
    QCOMPARE(cli({"disconnect"}), 0);
    QVERIFY(!TunnelPaths::interfacePresent(m_interface));
    QVERIFY(!tablePresent());
}

// Runs after failed rows too, where the checks left the function before its disconnect. All rows
// share one runtime folder, and the next one expects its fresh service to report "disconnected",
// so the link, the table and the files of the last tunnel must be gone.
void StartInterruptedTest::cleanup() {
    if (tablePresent()) runCommand({"nft", "delete", "table", "inet", "pelmora"});
    if (TunnelPaths::interfacePresent(m_interface)) runCommand({"ip", "link", "delete", "dev", m_interface});
    const QString runtime = m_dir.filePath("run");
    QFile::remove(TunnelPaths::killSwitchMarkerPath(runtime));
    QFile::remove(TunnelPaths::configPath(runtime, m_interface));
    QFile::remove(TunnelPaths::recordPath(runtime, m_interface));
}

void StartInterruptedTest::cleanupTestCase() {
    m_server.reset();
    m_outside.reset();
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Outside the namespace this process just builds the network and runs the tests inside it.
    // Where the network cannot be built it goes on to qExec(), and initTestCase() reports the
    // reason as a skip.
    if (!E2eNetwork::insideClientNamespace() && E2eNetwork::unavailableReason().isEmpty()) {
        const int result = E2eNetwork::runInClientNamespace(app.arguments().mid(1), 225000);
        // Done whatever the result, so it also covers a run that ended before cleanupTestCase().
        // The name is built from the process id's last five digits: 1234567 gives "34567".
        OutsideHost::removeNamespace(QString::number(QCoreApplication::applicationPid() % 100000));
        return result;
    }
    StartInterruptedTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_start_interrupted.moc"
