#include "tunnel_availability.h"

#include "linux_backend.h"
#include "tunnel_bus.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace {

// A service that is running answers at once; one the bus starts first gets the time systemd takes.
constexpr int runningLimitMs = 3000;
constexpr int startLimitMs = 30000;

} // namespace

TunnelAvailability linuxTunnelAvailability() {
    // The service checks WireGuard itself; here it only has to answer.
    if (const QString reason = LinuxBackend::unavailableReason(); !reason.isEmpty()) return {false, reason};
    return {true, {}};
}

QString tunnelServiceProblem(bool start) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return QStringLiteral("no system bus");
    QDBusMessage ping = QDBusMessage::createMethodCall(
        QString::fromLatin1(TunnelBus::serviceName), QString::fromLatin1(TunnelBus::objectPath),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    ping.setAutoStartService(start);
    const QDBusMessage reply = bus.call(ping, QDBus::Block, start ? startLimitMs : runningLimitMs);
    if (reply.type() == QDBusMessage::ReplyMessage) return {};
    return QStringLiteral("the tunnel service %1 does not answer (%2)")
        .arg(QLatin1String(TunnelBus::serviceName), reply.errorMessage());
}
