// Roam benchmark: in the field lab, a tunnel is up over the wired uplink, the cable goes out and
// Wi-Fi takes over; measured is the time from the switch until the exit has the client's new
// address (and so sends its answers there). Through pelmora-tunneld, which nudges the tunnel on
// the route change, and with a bare `wg-quick up` of the same configuration (keepalive 25 s), which
// waits for WireGuard's own timers; alternating, ROUNDS each.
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

class RoamBench {
public:
    RoamBench(const E2eNetwork& net, FieldLab& lab, const QTemporaryDir& dir)
        : m_net(net)
        , m_lab(lab)
        , m_dir(dir)
        , m_interface(QStringLiteral("pelr") + net.clientNs.section('-', -1))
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
        const double ms = roam();
        service.call(QStringLiteral("stop"), {});
        service.reaches(QStringLiteral("disconnected"), 15000);
        return ms;
    }

    double bare() {
        wgQuick(QStringLiteral("up"));
        // The first handshake, as the service waits for it.
        QByteArray latest;
        if (!QTest::qWaitFor(
                [&] {
                    runCommand({"wg", "show", m_interface, "latest-handshakes"}, &latest);
                    return !latest.endsWith("\t0") && !latest.isEmpty();
                },
                20000))
            throw std::runtime_error("no handshake for the bare wg-quick");
        const double ms = roam();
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

    // Wired out, Wi-Fi in; the milliseconds until the exit has the Wi-Fi address. Wired back after.
    double roam() {
        // Idle first, as a tunnel is most of the time: nothing queued that would tell the exit.
        QTest::qWait(1000);
        QElapsedTimer clock;
        clock.start();
        m_lab.unplug(FieldLab::Wired);
        m_lab.preferUplink(FieldLab::WiFi);
        QByteArray endpoints;
        if (!QTest::qWaitFor(
                [&] {
                    runCommand(
                        {"ip", "netns", "exec", m_net.exitNs, "wg", "show", m_net.exitInterface, "endpoints"},
                        &endpoints);
                    return endpoints.contains("192.168.20.2:");
                },
                60000))
            throw std::runtime_error("the exit never learned the new address");
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        m_lab.plugIn(FieldLab::Wired);
        m_lab.preferUplink(FieldLab::Wired);
        // Back on the wired address before the next round.
        runCommand({"ping", "-c", "1", "-W", "2", m_lab.echoAddress(false)});
        return ms;
    }

    const E2eNetwork& m_net;
    FieldLab& m_lab;
    const QTemporaryDir& m_dir;
    QString m_interface;
    QString m_config;
};

} // namespace

int main(int argc, char** argv) {
    return labbench::run<RoamBench>(argc, argv, "pelmora-roam-bench");
}
