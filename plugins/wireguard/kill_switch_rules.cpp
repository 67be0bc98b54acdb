/*
 * Builds the nft text for the kill switch's table. text() checks the values and lets chain() write
 * the input and output chains, which both drop by policy, so a packet that no line accepts is
 * lost. The text is joined without escaping, which is why the interface name is validated and the
 * endpoint is parsed and printed anew before they go in. nft tries the lines from top to bottom,
 * so their order in chain() is part of the rules.
 */
#include "kill_switch_rules.h"

#include "leak_guard_rules.h"
#include "split_tunnel_rules.h"
#include "tunnel_paths.h"

#include <QStringList>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <optional>
#include <stdexcept>

namespace {

// Private and link-local ranges, and the multicast block that routers do not forward, which mDNS
// uses.
const QString ipv4Local =
    QStringLiteral("10.0.0.0/8, 172.16.0.0/12, 192.168.0.0/16, 169.254.0.0/16, 224.0.0.0/24");
const QString ipv6Local = QStringLiteral("fe80::/10, fc00::/7, ff02::/16");
// Without these messages an IPv6 host cannot find its router's link address, and even the flow to
// an IPv6 endpoint would stall.
const QString neighbourDiscovery =
    QStringLiteral("nd-router-solicit, nd-router-advert, nd-neighbor-solicit, nd-neighbor-advert");

struct Address {
    bool v6 = false;
    QString text;
};

// The address in its canonical form, or nothing when it is not one a table may name.
std::optional<Address> unicastAddress(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    in_addr v4{};
    in6_addr v6{};
    char out[INET6_ADDRSTRLEN] = {};
    if (::inet_pton(AF_INET, bytes.constData(), &v4) == 1) {
        const quint32 host = ntohl(v4.s_addr);
        if (host == 0 || (host >> 28) == 0xe || host == 0xffffffff) return std::nullopt;
        ::inet_ntop(AF_INET, &v4, out, sizeof out);
        return Address{false, QString::fromLatin1(out)};
    }
    if (::inet_pton(AF_INET6, bytes.constData(), &v6) == 1) {
        // What passes is printed in the short form, so "2001:DB8:0::1" becomes "2001:db8::1".
        if (IN6_IS_ADDR_UNSPECIFIED(&v6) || IN6_IS_ADDR_MULTICAST(&v6)) return std::nullopt;
        ::inet_ntop(AF_INET6, &v6, out, sizeof out);
        return Address{true, QString::fromLatin1(out)};
    }
    return std::nullopt;
}

// One direction: "in" matches what arrives, "out" what leaves.
QStringList chain(const KillSwitchRules& rules, const Address& endpoint, bool out) {
    const QString iface = out ? QStringLiteral("oifname") : QStringLiteral("iifname");
    const QString peer = out ? QStringLiteral("daddr") : QStringLiteral("saddr");
    const QString peerPort = out ? QStringLiteral("dport") : QStringLiteral("sport");
    // Swaps the ports by direction: ports(68, 67) gives sport 68 dport 67 for a request going out
    // and sport 67 dport 68 for the answer coming in.
    const auto ports = [out](int client, int server) {
        return out ? QStringLiteral("udp sport %1 udp dport %2").arg(client).arg(server)
                   : QStringLiteral("udp sport %1 udp dport %2").arg(server).arg(client);
    };
    QStringList lines{
        QStringLiteral("type filter hook %1 priority filter; policy drop;")
            .arg(out ? QStringLiteral("output") : QStringLiteral("input")),
        QStringLiteral("%1 \"lo\" accept").arg(iface),
        // The programs the user sent around the tunnel, and the replies to them.
        out ? QStringLiteral("meta mark %1 accept").arg(SplitTunnelRules::markText())
            : QStringLiteral("ct mark %1 accept").arg(SplitTunnelRules::markText()),
        QStringLiteral("%1 \"%2\" accept").arg(iface, rules.interfaceName),
        QStringLiteral("%1 %2 %3 udp %4 %5 accept")
            .arg(endpoint.v6 ? QStringLiteral("ip6") : QStringLiteral("ip"), peer, endpoint.text, peerPort)
            .arg(rules.endpointPort),
        QStringLiteral("meta nfproto ipv4 %1 accept").arg(ports(68, 67)),
    };
    // Without IPv6 no such line is added, and IPv6 outside the tunnel falls to the drop policy.
    if (rules.ipv6) {
        lines << QStringLiteral("meta nfproto ipv6 %1 accept").arg(ports(546, 547))
              << QStringLiteral("icmpv6 type { %1 } accept").arg(neighbourDiscovery);
    }
    // A resolver on the local network would see every name: DNS goes through the tunnel only.
    lines << outsideTunnelDnsDrops(out);
    if (rules.allowLocalNetworks) {
        lines << QStringLiteral("ip %1 { %2 } accept").arg(peer, ipv4Local);
        if (rules.ipv6) lines << QStringLiteral("ip6 %1 { %2 } accept").arg(peer, ipv6Local);
    }
    return lines;
}

} // namespace

QString KillSwitchRules::text() const {
    if (!TunnelPaths::isValidInterfaceName(interfaceName))
        throw std::invalid_argument("the kill switch needs a valid interface name");
    // From here on the parsed address is used in place of the member's text.
    const std::optional<Address> endpoint = unicastAddress(endpointAddress);
    if (!endpoint) throw std::invalid_argument("the kill switch needs a unicast endpoint address");
    if (endpoint->v6 && !ipv6)
        throw std::invalid_argument("an IPv6 endpoint needs IPv6 on the outer network");
    if (endpointPort == 0) throw std::invalid_argument("the kill switch needs the endpoint's port");
    // Declaring the table first makes the delete succeed when there is none yet; the whole file
    // is one transaction, so an older table is replaced without a gap.
    QString out = QStringLiteral("table %1\ndelete table %1\ntable %1 {\n").arg(KillSwitchRules::tableName());
    for (const bool outgoing : {false, true}) {
        out += QStringLiteral("    chain %1 {\n")
                   .arg(outgoing ? QStringLiteral("output") : QStringLiteral("input"));
        for (const QString& line : chain(*this, *endpoint, outgoing))
            out += QStringLiteral("        ") + line + QLatin1Char('\n');
        out += QStringLiteral("    }\n");
    }
    return out + QStringLiteral("}\n");
}

QString KillSwitchRules::tableName() {
    return QStringLiteral("%1 %2").arg(QLatin1String(family), QLatin1String(table));
}

QString KillSwitchRules::deleteText() {
    // Has no declaration in front, unlike text(), so KillSwitch::remove() lists the table before
    // sending it.
    return QStringLiteral("delete table %1\n").arg(KillSwitchRules::tableName());
}
