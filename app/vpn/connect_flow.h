#pragma once
// The connect use-case as the home screen and the command line share it: the location's
// configuration from the backend, the tunnel started with it, and what a failure tells the user.

#include "vpn/vpn_config.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <optional>
#include <utility>

// Asks the backend for the location's configuration and starts the tunnel with it. Completes when
// the start request has been accepted; the outcome arrives as stages.
QCoro::Task<> connectTunnel(QString code);
// The same with the configuration already asked for: the command line fetches it while it reaches
// the tunnel service.
QCoro::Task<> connectTunnel(QString code, QCoro::Task<VpnConfig> config);

struct ConnectError {
    QString message;
    // The client error log row (area "connect"): message and detail; none for an expired sign-in.
    std::optional<std::pair<QString, QString>> log;
};
ConnectError friendlyConnectError(const std::exception& failure);

// What a refused disconnect tells the user.
QString disconnectFailureText(const QString& failureText);
