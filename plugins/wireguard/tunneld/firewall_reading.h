#pragma once

#include "platform/tunnel_bus_address.h"

#include <QCoroTask>
#include <QString>
#include <QVariantMap>

// The pelmora tables as nft prints them in JSON, read for the connection check of a user who
// may not read the firewall. Only the service's own tables go out, under fixed names; nothing of
// the caller reaches nft.
namespace FirewallReading {

// Each table in place under its key (TunnelBusAddress); a table that is not there has no key. Throws
// std::runtime_error when nft is missing, fails or prints more than the limit.
QCoro::Task<QVariantMap> read();

} // namespace FirewallReading
