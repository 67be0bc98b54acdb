// Exit-restart benchmark: in the field lab, a tunnel is up and carries pings to the echo host; the
// exit restarts and loses its sessions; measured is the time from the restart until a ping is
// answered through the tunnel again. Through pelmora-tunneld, which renews the sessions once it
// sends without an answer, and with a bare `wg-quick up` of the same configuration (keepalive
// 25 s), which waits for WireGuard's own timers; alternating, ROUNDS each.
#include "e2e_network.h"
#include "field_lab.h"
#include "lab/lab_bench.h"
#include "service_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace {

class ExitRestartBench {
public:
    ExitRestartBench(const E2eNetwork& net, FieldLab& lab, const QTemporaryDir& dir)
        : m_net(net)
        , m_lab(lab)
        , m_dir(dir)
        , m_interface(QStringLiteral("pele") + net.clientNs.section('-', -1))
        , m_config(net.addClient()) {
        QDir().mkpath(m_dir.filePath("bare"));
        QFile file(bareConfigPath());
        if (!file.open(QIODevice::WriteOnly) ||
            !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            file.write(fullTunnel().toUtf8()) < 0)
            throw std::runtime_error("cannot write the bare configuration");
    }

    double throughService() {
        ServiceProcess service(m_dir.filePath("run"), m_interface, {});
        service.call(QStringLiteral("initialize"), {{QStringLiteral("killSwitch"), false}});
        service.call(QStringLiteral("start"),
                     {{QStringLiteral("serverAddress"), m_net.exitEndpoint},
                      {QStringLiteral("wgQuickConfig"), fullTunnel()},
                      {QStringLiteral("providerBundleIdentifier"), QStringLiteral("bench")},
                      {QStringLiteral("location"), QStringLiteral("DE")}});
        if (!service.reported(QStringLiteral("connected"), 20000)) throw std::runtime_error("no tunnel");
        const double ms = restart();
        service.call(QStringLiteral("stop"), {});
        service.reaches(QStringLiteral("disconnected"), 15000);
        return ms;
    }

    double bare() {
        wgQuick(QStringLiteral("up"));
        if (!QTest::qWaitFor([&] { return ping(); }, 20000))
            throw std::runtime_error("no traffic through the bare wg-quick");
        const double ms = restart();
        wgQuick(QStringLiteral("down"));
        return ms;
    }

private:
    QString fullTunnel() const {
        QString text = m_config;
        return text.replace(QRegularExpression(QStringLiteral("AllowedIPs = .*")),
                            QStringLiteral("AllowedIPs = 0.0.0.0/0"));
    }

    QString bareConfigPath() const { return m_dir.filePath("bare/" + m_interface + ".conf"); }

    bool ping() const { return runCommand({"ping", "-c", "1", "-W", "0.5", m_lab.echoAddress(false)}) == 0; }

    void wgQuick(const QString& action) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!QFileInfo::exists(QStringLiteral("/sys/module/wireguard"))) {
            environment.insert(QStringLiteral("WG_QUICK_USERSPACE_IMPLEMENTATION"),
                               QStringLiteral("wireguard-go"));
            environment.insert(QStringLiteral("WG_I_PREFER_BUGGY_USERSPACE_TO_POLISHED_KMOD"),
                               QStringLiteral("1"));
        }
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("wg-quick"), {action, bareConfigPath()});
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            throw std::runtime_error("wg-quick " + action.toStdString() +
                                     " failed: " + process.readAll().toStdString());
    }

    // The exit restarts while pings go on; the milliseconds until one is answered again.
    double restart() {
        if (!ping()) throw std::runtime_error("no traffic before the restart");
        QElapsedTimer clock;
        clock.start();
        m_net.restartExit();
        if (!QTest::qWaitFor([&] { return ping(); }, 60000))
            throw std::runtime_error("no traffic through the restarted exit");
        return double(clock.nsecsElapsed()) / 1e6;
    }

    const E2eNetwork& m_net;
    FieldLab& m_lab;
    const QTemporaryDir& m_dir;
    QString m_interface;
    QString m_config;
};

} // namespace

int main(int argc, char** argv) {
    return labbench::run<ExitRestartBench>(argc, argv, "pelmora-exit-restart-bench");
}
