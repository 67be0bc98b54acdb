// Connect benchmark: VpnService.connect until the "connected" stage, beside a bare `wg-quick up`
// until the first handshake, against the same local exit peer, alternating, in one run. Both run
// in a client network namespace of their own (see tests/e2e/e2e_network.h); the bare side reads
// the handshake the cheapest way there is (the reader the service uses, every millisecond).
#include "build_config.h"
#include "dev_server.h"
#include "e2e_network.h"
#include "handshake_reader.h"
#include "platform/app_identity.h"
#include "service_process.h"
#include "support/wait_task.h"
#include "tunnel_backend.h"
#include "vpn/vpn_service.h"
#include "wireguard_plugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace {

// Produces two tables of median, minimum and maximum times. main hands over to E2eNetwork until it
// runs inside a client namespace; measure then sets up the environment and the tunnel service and
// builds the one Bench that both passes share. The first pass alternates VpnService with wg-quick,
// the second whole pelmora-cli runs with wg-quick up and down, answered by a dev server in this
// process. Both sides use the same interface name, so each must take its tunnel down before the
// other starts. Failures travel as exceptions to main, which prints them and exits with 1.
struct Figures {
    QList<double> ms;
    // Sorts a copy, so ms keeps the order of the rounds. An even count averages the two middle
    // values: 10, 12, 20, 40 gives (12 + 20) / 2 = 16. Needs at least one sample, as min and max
    // do; main ensures it by refusing round counts of zero or less.
    double median() const {
        QList<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const qsizetype n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
    double min() const { return *std::min_element(ms.begin(), ms.end()); }
    double max() const { return *std::max_element(ms.begin(), ms.end()); }
};

// Goes through nanoseconds to keep the fraction: 12345678 ns gives 12.345678 ms, where elapsed()
// would give 12.
double elapsedMs(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

// Keeps only a reference to dir, so the directory object has to outlive the bench; measure
// declares it first.
class Bench {
public:
    Bench(const QTemporaryDir& dir, QString interfaceName, QString endpoint, QString config)
        : m_dir(dir)
        , m_interface(std::move(interfaceName))
        , m_endpoint(std::move(endpoint))
        , m_config(std::move(config)) {
        // Connected before the first connect because stages are not replayed. m_stage thus holds
        // the latest stage even when it arrives while nobody waits.
        QObject::connect(&VpnService::instance(), &VpnService::stages,
                         [this](VpnStage stage) { m_stage = stage; });
        // The same implementation the service chooses.
        if (!QFileInfo::exists(QStringLiteral("/sys/module/wireguard"))) {
            // Both sides must run on the same kind of tunnel, or the ratio would compare
            // implementations. These variables reach only the wg-quick processes, through wgQuick.
            m_environment.insert(QStringLiteral("WG_QUICK_USERSPACE_IMPLEMENTATION"),
                                 QStringLiteral("wireguard-go"));
            m_environment.insert(QStringLiteral("WG_I_PREFER_BUGGY_USERSPACE_TO_POLISHED_KMOD"),
                                 QStringLiteral("1"));
        }
        QDir().mkpath(m_dir.filePath("bare"));
        QFile file(bareConfigPath());
        // The order matters: opening creates the file, the permissions are narrowed to the owner,
        // and only then is the configuration, which carries a private key, written. Buffered
        // content is flushed when file is destroyed at the end of the constructor, before wgQuick
        // can read it.
        if (!file.open(QIODevice::WriteOnly) ||
            !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            file.write(m_config.toUtf8()) < 0)
            throw std::runtime_error("cannot write the bare configuration");
    }

    double connectThroughService() {
        QElapsedTimer clock;
        clock.start();
        test_support::waitTask(VpnService::instance().connect(m_endpoint, m_config, QStringLiteral("DE")));
        // An old "connected" cannot satisfy this wait: m_stage starts as disconnected, and each
        // round ends by waiting for that stage again.
        if (!waitForStage(VpnStage::connected, 20000))
            throw std::runtime_error("the service did not reach \"connected\"");
        const double ms = elapsedMs(clock);
        // Outside the figure, which was read above. Waiting for "disconnected" leaves the
        // interface name free for the wg-quick run that follows.
        test_support::waitTask(VpnService::instance().disconnect());
        if (!waitForStage(VpnStage::disconnected, 10000))
            throw std::runtime_error("the service did not reach \"disconnected\"");
        return ms;
    }

    // The whole `pelmora-cli connect` process: started, the tunnel's first handshake, ended (it
    // waits for "connected"); then the whole `pelmora-cli disconnect`.
    std::pair<double, double> cliConnectDisconnect(const QProcessEnvironment& cliEnvironment) {
        QElapsedTimer clock;
        clock.start();
        cli(cliEnvironment, {QStringLiteral("connect"), QStringLiteral("GB")});
        const double up = elapsedMs(clock);
        // Read after the clock, so the check costs the figure nothing. Zero means no handshake
        // yet; a command that returned too early would otherwise count as a fast connect.
        if (HandshakeReader(m_interface).latestHandshake() == 0)
            throw std::runtime_error("pelmora-cli connect ended without a handshake");
        clock.restart();
        cli(cliEnvironment, {QStringLiteral("disconnect")});
        const double down = elapsedMs(clock);
        // The kernel lists each network interface of the namespace here. One left behind would
        // make the next wg-quick up fail, since it refuses an interface that already exists.
        if (QFileInfo::exists(QStringLiteral("/sys/class/net/") + m_interface))
            throw std::runtime_error("pelmora-cli disconnect left the interface");
        return {up, down};
    }

    // wg-quick up until the first handshake, and wg-quick down.
    std::pair<double, double> bareUpDown() {
        QElapsedTimer clock;
        clock.start();
        wgQuick(QStringLiteral("up"));
        HandshakeReader reader(m_interface);
        // wg-quick returns once the interface is configured, which can be before the peer has
        // answered, so the handshake is polled for. The 1 ms sleep bounds the error this adds to
        // roughly a millisecond.
        while (reader.latestHandshake() == 0) {
            if (clock.elapsed() > 20000) throw std::runtime_error("no handshake for the bare wg-quick");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const double up = elapsedMs(clock);
        clock.restart();
        wgQuick(QStringLiteral("down"));
        return {up, elapsedMs(clock)};
    }

    // Leaves the time of wg-quick down out, as connectThroughService leaves out its disconnect, so
    // the two figures cover the same span.
    double bareWgQuick() {
        QElapsedTimer clock;
        clock.start();
        wgQuick(QStringLiteral("up"));
        HandshakeReader reader(m_interface);
        while (reader.latestHandshake() == 0) {
            if (clock.elapsed() > 20000) throw std::runtime_error("no handshake for the bare wg-quick");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const double ms = elapsedMs(clock);
        wgQuick(QStringLiteral("down"));
        return ms;
    }

private:
    // The devserver of this process answers while the command runs, so the loop turns meanwhile.
    static void cli(const QProcessEnvironment& environment, const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(QStringLiteral(PELMORA_BINARY_DIR "/cli/pelmora-cli"), arguments);
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        if (process.state() != QProcess::NotRunning) loop.exec();
        // A process still running here has hit the 60 s limit; the QProcess destructor kills it
        // while the exception unwinds.
        if (process.state() != QProcess::NotRunning || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            throw std::runtime_error("pelmora-cli " + arguments.join(' ').toStdString() + " failed");
    }

    // Wakes on the stage itself: a polling wait (QTest::qWaitFor sleeps 10 ms a turn) would add
    // its own delay to the service's figure.
    bool waitForStage(VpnStage wanted, int timeoutMs) {
        // The stage may already have come while waitTask turned the event loop, and it would not
        // be sent again.
        if (m_stage == wanted) return true;
        QEventLoop loop;
        // With loop as the context object the connection ends with this call, so repeated waits do
        // not pile up handlers. The constructor's handler was connected earlier and so runs first:
        // m_stage is already updated when this one quits the loop.
        QObject::connect(&VpnService::instance(), &VpnService::stages, &loop, [&](VpnStage stage) {
            if (stage == wanted) loop.quit();
        });
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        return m_stage == wanted;
    }

    // wg-quick names the interface after the file: bare/pelb123.conf brings up pelb123. That is
    // why HandshakeReader can look for m_interface on the bare side too.
    QString bareConfigPath() const { return m_dir.filePath("bare/" + m_interface + ".conf"); }

    void wgQuick(const QString& action) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(m_environment);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("wg-quick"), {action, bareConfigPath()});
        // Blocking is fine here, unlike in cli: wg-quick needs no answer from this process.
        const bool finished = process.waitForFinished(30000);
        // Its chatter is shown only when it failed.
        const QByteArray output = process.readAll();
        if (!finished || process.exitCode() != 0)
            throw std::runtime_error("wg-quick " + action.toStdString() + " failed: " + output.toStdString());
    }

    const QTemporaryDir& m_dir;
    QString m_interface;
    QString m_endpoint;
    QString m_config;
    QProcessEnvironment m_environment;
    VpnStage m_stage = VpnStage::disconnected;
};

int measure(int rounds, int cliRounds) {
    QTemporaryDir dir;
    // The remainder keeps the name to nine characters at most, below Linux's limit of 15: process
    // 1234567 gives pelb34567.
    const QString interfaceName = QStringLiteral("pelb%1").arg(QCoreApplication::applicationPid() % 100000);
    // Set before the service process, the plug-in and the commands exist, since child processes
    // inherit the environment as it is when they start.
    qputenv("HOME", dir.filePath("home").toUtf8());
    qputenv("PELMORA_SESSION_STORE", "file");
    qputenv("PELMORA_TUNNEL_BACKEND", "linux");
    qputenv("PELMORA_TUNNEL_DIR", dir.filePath("run").toUtf8());
    qputenv("PELMORA_TUNNEL_INTERFACE", interfaceName.toUtf8());
    QLoggingCategory::setFilterRules(QStringLiteral("pelmora.*.info=false"));
    AppIdentity::apply();

    const E2eNetwork net = E2eNetwork::fromEnvironment();
    const QString config = net.addClient();
    // The tunnel service as the package runs it, on a private system bus.
    const ServiceProcess tunneld(dir.filePath("run"), interfaceName, {});

    WireguardPlugin::install();
    if (WireguardPlugin::backend().name() != QLatin1String("linux"))
        throw std::runtime_error("no linux backend");
    test_support::waitTask(VpnService::instance().initialize());

    Bench bench(dir, interfaceName, net.exitEndpoint, config);
    // One untimed round each: the page cache warms up.
    bench.connectThroughService();
    bench.bareWgQuick();
    Figures service;
    Figures bare;
    // Taking turns lets a drift in machine speed touch both sides alike.
    for (int i = 0; i < rounds; ++i) {
        service.ms << bench.connectThroughService();
        bare.ms << bench.bareWgQuick();
    }
    std::printf("connect until the first handshake, %d rounds each, alternating (ms)\n", rounds);
    std::printf("%-34s %8s %8s %8s\n", "", "median", "min", "max");
    std::printf("%-34s %8.1f %8.1f %8.1f\n", "bare wg-quick up", bare.median(), bare.min(), bare.max());
    std::printf("%-34s %8.1f %8.1f %8.1f\n", "VpnService.connect -> connected", service.median(),
                service.min(), service.max());
    // Medians of 150 and 120 ms print 1.25. The budget is only printed; exceeding it does not
    // change the exit code.
    std::printf("ratio of the medians: %.2f (budget 1.30)\n", service.median() / bare.median());

    // The whole CLI process against a devserver in this process that hands out the same peer.
    devserver::DevServerConfig serverConfig;
    serverConfig.port = 0;
    serverConfig.dataDir = dir.filePath("devserver");
    serverConfig.exitInterface = net.exitInterface;
    serverConfig.exitNetns = net.exitNs;
    serverConfig.exitEndpoint = net.exitEndpoint;
    serverConfig.exitPublicKey = net.exitPublicKey;
    serverConfig.addressPool = QStringLiteral("10.236.%1.0/24").arg(net.exitEndpoint.section('.', 2, 2));
    devserver::DevServer server(serverConfig);
    server.start();
    // Copied after the qputenv calls, so the commands inherit the tunnel settings, while HOME and
    // the configuration directory are replaced by their own.
    QProcessEnvironment cliEnvironment = QProcessEnvironment::systemEnvironment();
    cliEnvironment.insert(QStringLiteral("HOME"), dir.filePath("cli-home"));
    cliEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath("cli-home/config"));
    cliEnvironment.insert(QStringLiteral("PELMORA_DEV_CONFIG"), server.devConfigPath());
    {
        QProcess login;
        login.setProcessEnvironment(cliEnvironment);
        login.start(QStringLiteral(PELMORA_BINARY_DIR "/cli/pelmora-cli"),
                    {QStringLiteral("login"), server.demoEmail()});
        // The password goes in through standard input, which keeps it out of the process list;
        // closing the channel then signals the end of input.
        login.write(server.demoPassword().toUtf8() + '\n');
        login.closeWriteChannel();
        QEventLoop loop;
        QObject::connect(&login, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        if (login.exitCode() != 0) throw std::runtime_error("pelmora-cli login failed");
    }
    // One untimed round of each side again, now for the command's own files.
    bench.cliConnectDisconnect(cliEnvironment);
    bench.bareUpDown();
    Figures cliUp, cliDown, bareUp, bareDown;
    for (int i = 0; i < cliRounds; ++i) {
        const auto [up, down] = bench.cliConnectDisconnect(cliEnvironment);
        cliUp.ms << up;
        cliDown.ms << down;
        const auto [bUp, bDown] = bench.bareUpDown();
        bareUp.ms << bUp;
        bareDown.ms << bDown;
    }
    std::printf("\nwhole processes, %d rounds each, alternating (ms)\n", cliRounds);
    std::printf("%-34s %8s %8s %8s\n", "", "median", "min", "max");
    std::printf("%-34s %8.1f %8.1f %8.1f\n", "wg-quick up + first handshake", bareUp.median(), bareUp.min(),
                bareUp.max());
    std::printf("%-34s %8.1f %8.1f %8.1f\n", "pelmora-cli connect GB", cliUp.median(), cliUp.min(),
                cliUp.max());
    std::printf("%-34s %8.1f %8.1f %8.1f\n", "wg-quick down", bareDown.median(), bareDown.min(),
                bareDown.max());
    std::printf("%-34s %8.1f %8.1f %8.1f\n", "pelmora-cli disconnect", cliDown.median(), cliDown.min(),
                cliDown.max());
    std::printf("ratios of the medians: connect %.2f, disconnect %.2f (budget 1.30 each)\n",
                cliUp.median() / bareUp.median(), cliDown.median() / bareDown.median());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // toInt gives 0 for text that is not a number, so the check below also catches "abc".
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10;
    const int cliRounds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 20;
    if (rounds <= 0 || cliRounds <= 0) {
        std::fputs("usage: pelmora-connect-bench [ROUNDS [CLI-ROUNDS]]\n", stderr);
        return 2;
    }
    if (!E2eNetwork::insideClientNamespace()) {
        if (const QString reason = E2eNetwork::unavailableReason(); !reason.isEmpty()) {
            std::fprintf(stderr, "pelmora-connect-bench: %s\n", qPrintable(reason));
            return 1;
        }
        // Passes the round counts on without the program name.
        return E2eNetwork::runInClientNamespace(app.arguments().mid(1), 600000);
    }
    try {
        return measure(rounds, cliRounds);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "pelmora-connect-bench: %s\n", failure.what());
        return 1;
    }
}
