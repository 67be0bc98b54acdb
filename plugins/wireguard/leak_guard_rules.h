#pragma once

#include <QString>
#include <QStringList>

// DNS beside the tunnel: nft lines that drop DNS (53 and 853, UDP and TCP) in one direction. Put
// after the accepts of loopback and the tunnel, so only what goes round the tunnel drops; a home
// router as resolver is on a local network, which the kill switch lets through otherwise.
QStringList outsideTunnelDnsDrops(bool outgoing);

// The table that keeps DNS and IPv6 from going round a tunnel that routes every IPv4 address,
// with or without the kill switch: in place while the tunnel is, in a table of its own, so it
// neither waits for the kill switch nor changes the switch's table. Outgoing only: what must not
// leak is what this machine sends.
struct LeakGuardRules {
    static constexpr auto family = "inet";
    static constexpr auto table = "pelmora_guard";

    // Checked with TunnelPaths::isValidInterfaceName.
    QString interfaceName;
    // The endpoint's flow stays open even on a DNS port; a numeric address.
    QString endpointAddress;
    quint16 endpointPort = 0;
    // The configuration names resolvers inside the tunnel: DNS anywhere else drops.
    bool dns = false;
    // The tunnel carries no IPv6: IPv6 drops except to the link and the local networks.
    bool ipv6 = false;

    bool needed() const { return dns || ipv6; }
    // One `nft -f` transaction that replaces an older table; throws std::invalid_argument.
    QString text() const;
    static QString tableName();
    static QString deleteText();
};
