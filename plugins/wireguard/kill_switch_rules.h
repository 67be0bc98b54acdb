#pragma once

#include <QString>

// The kill switch's nftables table, written by the helper itself from values it has parsed and
// checked: never from text that came over the channel. Everything in and out is dropped except
// loopback, the programs sent around the tunnel (SplitTunnelRules), the tunnel interface, the UDP
// flow to the endpoint, DHCP and DHCPv6, neighbour discovery and, when allowed, the local networks
// (but not their DNS: port 53 and 853 outside the tunnel stay shut).
struct KillSwitchRules {
    static constexpr auto family = "inet";
    static constexpr auto table = "pelmora";

    // A numeric IPv4 or IPv6 address (a hostname is resolved before the table is built).
    QString endpointAddress;
    quint16 endpointPort = 0;
    // Checked with TunnelPaths::isValidInterfaceName.
    QString interfaceName;
    bool allowLocalNetworks = true;
    // False when the outer network has no IPv6: then every IPv6 packet outside the tunnel drops.
    bool ipv6 = true;

    // The table as one `nft -f` transaction that replaces an older one atomically.
    // Throws std::invalid_argument when a value is not one the table may carry.
    QString text() const;
    // "inet pelmora"
    static QString tableName();
    // Deletes the table; fails when there is none.
    static QString deleteText();
};
