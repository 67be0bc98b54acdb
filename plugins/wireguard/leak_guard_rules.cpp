/*
 * Builds the nft text that stops DNS and IPv6 from leaving beside the tunnel, and the DNS drop
 * line that the kill switch's chains share. The chain accepts by policy, the reverse of the kill
 * switch, so the accept lines exist to exempt packets from the drops that follow them.
 */
#include "leak_guard_rules.h"

#include "tunnel_paths.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <stdexcept>

namespace {

// 53 is plain DNS, 853 DNS over TLS.
const QString dnsPorts = QStringLiteral("{ 53, 853 }");
// The link, unique local addresses and link-scope multicast (neighbour discovery, DHCPv6, mDNS).
const QString ipv6Local = QStringLiteral("fe80::/10, fc00::/7, ff02::/16");

} // namespace

QStringList outsideTunnelDnsDrops(bool outgoing) {
    const QString port = outgoing ? QStringLiteral("dport") : QStringLiteral("sport");
    // "th" reads the ports from the transport header, so one line serves both TCP and UDP.
    return {QStringLiteral("meta l4proto { tcp, udp } th %1 %2 drop").arg(port, dnsPorts)};
}

QString LeakGuardRules::text() const {
    if (!TunnelPaths::isValidInterfaceName(interfaceName))
        throw std::invalid_argument("the leak guard needs a valid interface name");
    QStringList lines{QStringLiteral("type filter hook output priority filter; policy accept;"),
                      QStringLiteral("oifname \"lo\" accept"),
                      QStringLiteral("oifname \"%1\" accept").arg(interfaceName)};
    const QByteArray address = endpointAddress.toLatin1();
    in_addr v4{};
    in6_addr v6{};
    char canonical[INET6_ADDRSTRLEN] = {};
    if (::inet_pton(AF_INET, address.constData(), &v4) == 1) {
        ::inet_ntop(AF_INET, &v4, canonical, sizeof canonical);
        // Stands before the DNS drop, so an endpoint on port 53 is not caught by it.
        lines << QStringLiteral("ip daddr %1 udp dport %2 accept")
                     .arg(QLatin1String(canonical))
                     .arg(endpointPort);
    } else if (::inet_pton(AF_INET6, address.constData(), &v6) == 1) {
        ::inet_ntop(AF_INET6, &v6, canonical, sizeof canonical);
        lines << QStringLiteral("ip6 daddr %1 udp dport %2 accept")
                     .arg(QLatin1String(canonical))
                     .arg(endpointPort);
    } else {
        throw std::invalid_argument("the leak guard needs the endpoint's numeric address");
    }
    if (endpointPort == 0) throw std::invalid_argument("the leak guard needs the endpoint's port");
    if (dns) lines << outsideTunnelDnsDrops(true);
    // Comes after the DNS drop: with both flags set, a query to a resolver at fe80::1 is dropped,
    // while other traffic to the link passes.
    if (ipv6)
        lines << QStringLiteral("ip6 daddr { %1 } accept").arg(ipv6Local)
              << QStringLiteral("meta nfproto ipv6 drop");
    // The empty declaration lets the delete succeed on a first run, and nft applies the whole text
    // at once.
    QString out =
        QStringLiteral("table %1\ndelete table %1\ntable %1 {\n    chain output {\n").arg(tableName());
    for (const QString& line : lines)
        out += QStringLiteral("        ") + line + QLatin1Char('\n');
    return out + QStringLiteral("    }\n}\n");
}

QString LeakGuardRules::tableName() {
    return QStringLiteral("%1 %2").arg(QLatin1String(family), QLatin1String(table));
}

QString LeakGuardRules::deleteText() {
    return QStringLiteral("delete table %1\n").arg(tableName());
}
