#pragma once

#include "vpn/connection_check.h"

#include <QCoroTask>
#include <QString>

// Reads the system's state for the connection check from the tools that show it: ip, nft,
// systemd-resolved's bus (busctl) and /etc/resolv.conf. A tool that is missing or refuses (nft
// without administrator rights) leaves its part empty; the check then says what it cannot know.
namespace ConnectionCheck {

// interfaceName: the tunnel whose endpoint WireGuard is asked for where the firewall is read here.
QCoro::Task<SystemState> readSystemState(QString interfaceName);
// Reads and judges; throws std::runtime_error when a tool prints what it should not.
QCoro::Task<Result> check(QString interfaceName);

} // namespace ConnectionCheck
