// Roam benchmark: in the field lab, a tunnel is up over the wired uplink, the cable goes out and
// Wi-Fi takes over; measured is the time from the switch until the exit has the client's new
// address (and so sends its answers there). Through pelmora-tunneld, which nudges the tunnel on
// the route change, and with a bare `wg-quick up` of the same configuration (keepalive 25 s), which
// waits for WireGuard's own timers; alternating, ROUNDS each.
#include "e2e_network.h"
#include "field_lab.h"
#include "lab/lab_bench.h"
#include "lab/lab_tunnel.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace {

class RoamBench : public labbench::LabTunnel {
public:
    RoamBench(const E2eNetwork& net, FieldLab& lab, const QTemporaryDir& dir)
        : LabTunnel(net, lab, dir, QStringLiteral("pelr")) {}

    double throughService() {
        return throughServiceMeasuring([this] { return roam(); });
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
};

} // namespace

int main(int argc, char** argv) {
    return labbench::run<RoamBench>(argc, argv, "pelmora-roam-bench");
}
