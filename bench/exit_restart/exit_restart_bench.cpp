// Exit-restart benchmark: in the field lab, a tunnel is up and carries pings to the echo host; the
// exit restarts and loses its sessions; measured is the time from the restart until a ping is
// answered through the tunnel again. Through pelmora-tunneld, which renews the sessions once it
// sends without an answer, and with a bare `wg-quick up` of the same configuration (keepalive
// 25 s), which waits for WireGuard's own timers; alternating, ROUNDS each.
#include "e2e_network.h"
#include "field_lab.h"
#include "lab/lab_bench.h"
#include "lab/lab_tunnel.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace {

class ExitRestartBench : public labbench::LabTunnel {
public:
    ExitRestartBench(const E2eNetwork& net, FieldLab& lab, const QTemporaryDir& dir)
        : LabTunnel(net, lab, dir, QStringLiteral("pele")) {}

    double throughService() {
        return throughServiceMeasuring([this] { return restart(); });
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
    bool ping() const { return runCommand({"ping", "-c", "1", "-W", "0.5", m_lab.echoAddress(false)}) == 0; }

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
};

} // namespace

int main(int argc, char** argv) {
    return labbench::run<ExitRestartBench>(argc, argv, "pelmora-exit-restart-bench");
}
