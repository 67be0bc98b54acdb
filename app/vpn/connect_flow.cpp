/*
 * Fetches a location's tunnel configuration, hands it to the VPN service and turns failures into
 * text for the user. The first connectTunnel starts the fetch and passes the running task to the
 * second, so both ways in share one start step. Neither catches anything: a failed fetch or start
 * surfaces at the caller's co_await, and the caller can give that exception to
 * friendlyConnectError.
 */
#include "vpn/connect_flow.h"

#include "backend/brain.h"
#include "vpn/brain_vpn.h"
#include "vpn/vpn_service.h"

#include <QCoreApplication>

QCoro::Task<> connectTunnel(QString code) {
    QCoro::Task<VpnConfig> config = getVpnConfig(Brain::instance(), code);
    co_await connectTunnel(code, std::move(config));
}

QCoro::Task<> connectTunnel(QString code, QCoro::Task<VpnConfig> config) {
    const VpnConfig fetched = co_await std::move(config);
    co_await VpnService::instance().connect(fetched.endpoint, fetched.wgQuickConfig, code);
}

ConnectError friendlyConnectError(const std::exception& failure) {
    const QString tryAgain =
        QCoreApplication::translate("Connect", "Could not connect right now. Please try again in a moment.");
    if (const auto* brain = dynamic_cast<const BrainException*>(&failure)) {
        if (brain->status() == 401)
            return {QCoreApplication::translate("Connect",
                                                "Your sign-in has expired. Sign in again to reconnect."),
                    {}};
        // Status 503 with the error "busy" gives the row "brain_503", "busy".
        const std::pair<QString, QString> row{QStringLiteral("brain_") + QString::number(brain->status()),
                                              brain->error()};
        if (brain->error() == QLatin1String("unknown_country"))
            return {QCoreApplication::translate("Connect", "That country isn't available right now."), row};
        return {tryAgain, row};
    }
    return {tryAgain, std::pair{QStringLiteral("unexpected"), QString::fromUtf8(failure.what())}};
}

QString disconnectFailureText(const QString& failureText) {
    return QCoreApplication::translate("Connect", "Could not disconnect: %1").arg(failureText);
}
