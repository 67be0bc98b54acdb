#pragma once

#include "platform/log.h"

#include <QString>
#include <QStringList>

// The parts of a wg-quick text the tunnel needs to know about. Parsing also refuses what the
// privileged side must never run: command hooks (PreUp, PostUp, PreDown, PostDown), which
// wg-quick would execute as root.
struct TunnelConfig {
    QString privateKey;
    QString peerEndpoint;
    bool hasDns = false;
    // The DNS entries as written: server addresses and search domains.
    QStringList dns;
    // Every AllowedIPs entry of every [Peer], as written.
    QStringList allowedIps;
    // A [Peer] sends keepalives (PersistentKeepalive above 0), the first of them as the interface
    // comes up.
    bool keepalive = false;

    // True when the tunnel carries all traffic: AllowedIPs cover every IPv4 and IPv6 address.
    bool carriesAllTraffic() const;
    // Per family: every IPv4, or every IPv6 address goes into the tunnel.
    bool carriesAllIpv4() const;
    bool carriesAllIpv6() const;

    // The text without its DNS lines: the service sets the resolver itself, so wg-quick must not
    // (it would call resolvconf, which many systems lack).
    static QString withoutDns(const QString& text);

    // Throws PlatformException("invalid_config", reason).
    static TunnelConfig parse(const QString& text);
};

// Replaces every occurrence of secret in text, so a line from wg-quick can be logged safely.
QString redactSecret(QString text, const Sensitive& secret);
