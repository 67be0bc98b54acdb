/*
 * Judges from captured command output whether traffic or DNS lookups leave beside the VPN tunnel;
 * nothing here runs a command itself. The caller first gives its SystemState to routeGetAddresses,
 * stores the route lookup of each returned address in routeGet, and then calls evaluate. That
 * parses the links, routes, firewall rules and resolvers with the parse functions and combines
 * them into one Result. toJson, findings and plainLines only present that Result. Text that should
 * be JSON but cannot be parsed throws std::runtime_error, so a broken capture does not pass for a
 * good connection.
 */
#include "vpn/connection_check.h"

#include "platform/tunnel_bus_address.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <stdexcept>

namespace ConnectionCheck {
namespace {

// Empty input is a parse error as well, so callers for which blank text means "nothing there" must
// test for it before they come here. The name in what goes into the message, as in "unreadable
// resolver list: ...".
QJsonDocument parsed(const QByteArray& json, const char* what) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error(std::string("unreadable ") + what + ": " +
                                 error.errorString().toStdString());
    return document;
}

// Blank text gives an empty list, so a command that printed nothing reads as no links or no
// routes. Valid JSON of another shape, such as an object, throws.
QJsonArray parsedArray(const QByteArray& json, const char* what) {
    if (json.trimmed().isEmpty()) return {};
    const QJsonDocument document = parsed(json, what);
    if (!document.isArray()) throw std::runtime_error(std::string("unreadable ") + what + ": not a list");
    return document.array();
}

// The list mixes tables, chains and rules, each wrapped in an object whose key names its kind.
// Callers look for the key they need and skip the other items.
QJsonArray nftItems(const QByteArray& json) {
    const QJsonDocument document = parsed(json, "nft output");
    if (!document.object().value(QLatin1String("nftables")).isArray())
        throw std::runtime_error("unreadable nft output: no \"nftables\" list");
    return document.object().value(QLatin1String("nftables")).toArray();
}

bool isLoopback(const QString& address) {
    return QHostAddress(address).isLoopback();
}

// The private, link-local and unique local ranges: the networks a kill switch may let through.
bool isLocalNetwork(const QString& address) {
    // An address of the other IP family is in none of a family's subnets, so IPv4 and IPv6 ranges
    // can share one list. Text that is no address matches nothing and counts as not local.
    const QHostAddress host(address);
    for (const char* network :
         {"10.0.0.0/8", "172.16.0.0/12", "192.168.0.0/16", "169.254.0.0/16", "fe80::/10", "fc00::/7"})
        if (host.isInSubnet(QHostAddress::parseSubnet(QLatin1String(network)))) return true;
    return false;
}

// An address the internet routes: not loopback, shared, multicast, reserved or this network.
bool isPublic(const QHostAddress& address) {
    for (const char* network : {"0.0.0.0/8", "127.0.0.0/8", "100.64.0.0/10", "224.0.0.0/3"})
        if (address.isInSubnet(QHostAddress::parseSubnet(QLatin1String(network)))) return false;
    // IPv6 and null addresses end up here and count as not public.
    return address.protocol() == QAbstractSocket::IPv4Protocol;
}

// "default", "192.0.2.0/24" or a host "192.0.2.7" as ip prints a destination.
std::pair<QHostAddress, int> networkOf(const QString& destination) {
    if (destination == QLatin1String("default")) return {QHostAddress(QStringLiteral("0.0.0.0")), 0};
    // The fixed length of 32 makes this fit for IPv4 destinations only; evaluate passes it nothing
    // but routes from the IPv4 list.
    if (!destination.contains(QLatin1Char('/'))) return {QHostAddress(destination), 32};
    return QHostAddress::parseSubnet(destination);
}

// The prefix length of a tunnel's routes that together cover every IPv4 address (0 for a default
// route, 1 for the two halves), or -1 when they do not.
int fullTunnelPrefix(const QList<Route>& ipv4Routes, const QString& interfaceName) {
    bool lower = false;
    bool upper = false;
    for (const Route& route : ipv4Routes) {
        if (route.device != interfaceName) continue;
        const auto [network, prefix] = networkOf(route.destination);
        if (prefix == 0) return 0;
        if (prefix == 1) (network.toIPv4Address() == 0 ? lower : upper) = true;
    }
    return lower && upper ? 1 : -1;
}

// A set or a single value on the right of an nft match.
bool rightHolds(const QJsonValue& right, const QJsonValue& wanted) {
    // nft prints one value bare and several as an object, so a rule for ports 53 and 853 arrives
    // as {"set": [53, 853]} and holds 53. The comparison is by JSON type too: the number 53 does
    // not equal the text "53".
    if (right.isObject()) {
        const QJsonArray set = right.toObject().value(QLatin1String("set")).toArray();
        return set.contains(wanted);
    }
    return right == wanted;
}

// "192.0.2.1:51820" or "[2001:db8::1]:51820" without its port; "(none)" and the like give nothing.
QString hostOf(const QString& endpoint) {
    // Cutting at the last colon keeps the colons inside an IPv6 address. "[2001:db8::1]:51820"
    // becomes "[2001:db8::1]" and then, without its brackets, "2001:db8::1". A host name is
    // dropped as well, since only a literal address can be compared with a route.
    const QString host = endpoint.section(QLatin1Char(':'), 0, -2);
    const QString bare = host.startsWith(QLatin1Char('[')) ? host.mid(1, host.size() - 2) : host;
    return QHostAddress(bare).isNull() ? QString() : bare;
}

// A multipath route names its gateways and devices per next hop.
QString nextHopValue(const QJsonObject& route, const char* key) {
    // A key on the route itself wins. Otherwise the first hop speaks for the whole route, and a
    // route with neither gives an empty string.
    if (route.contains(QLatin1String(key))) return route.value(QLatin1String(key)).toString();
    const QJsonObject first = route.value(QLatin1String("nexthops")).toArray().at(0).toObject();
    return first.value(QLatin1String(key)).toString();
}

} // namespace

// The index is kept because the resolver list names links by number, while routes name them by
// device.
QList<Link> parseLinks(const QByteArray& ipAddrJson) {
    QList<Link> links;
    for (const QJsonValue& value : parsedArray(ipAddrJson, "ip addr output")) {
        const QJsonObject link = value.toObject();
        links.append({link.value(QLatin1String("ifindex")).toInt(),
                      link.value(QLatin1String("ifname")).toString(),
                      link.value(QLatin1String("flags")).toArray().contains(QLatin1String("UP"))});
    }
    return links;
}

QList<Route> parseRoutes(const QByteArray& ipRouteJson) {
    QList<Route> routes;
    for (const QJsonValue& value : parsedArray(ipRouteJson, "ip route output")) {
        const QJsonObject route = value.toObject();
        // Local, broadcast and multicast entries describe the link itself, not where traffic goes.
        const QString type = route.value(QLatin1String("type")).toString(QStringLiteral("unicast"));
        // An entry without a type has already been given "unicast", so only entries that state
        // another type are dropped.
        if (type != QLatin1String("unicast")) continue;
        // A missing table is read as "main", the name evaluate compares with when it looks for
        // routes beside the tunnel. An empty gateway means the destination is reached directly on
        // the link.
        routes.append({route.value(QLatin1String("dst")).toString(), nextHopValue(route, "dev"),
                       route.value(QLatin1String("table")).toString(QStringLiteral("main")),
                       nextHopValue(route, "gateway")});
    }
    return routes;
}

// An empty result means that packets to the address go nowhere: there was no output, or the route
// found refuses them. evaluate relies on this to tell "no way out" from "out through a device".
QString parseRouteGetDevice(const QByteArray& ipRouteGetJson) {
    const QJsonArray routes = parsedArray(ipRouteGetJson, "ip route get output");
    if (routes.isEmpty()) return {};
    const QJsonObject route = routes.first().toObject();
    const QString type = route.value(QLatin1String("type")).toString(QStringLiteral("unicast"));
    if (type == QLatin1String("unreachable") || type == QLatin1String("blackhole") ||
        type == QLatin1String("prohibit"))
        return {};
    return route.value(QLatin1String("dev")).toString();
}

QList<NftTable> parseNftTables(const QByteArray& nftJson) {
    QList<NftTable> tables;
    for (const QJsonValue& item : nftItems(nftJson)) {
        const QJsonObject table = item.toObject().value(QLatin1String("table")).toObject();
        // Chains, rules and other items have no "table" key at their top level, so they yield an
        // empty object here.
        if (table.isEmpty()) continue;
        tables.append(
            {table.value(QLatin1String("family")).toString(), table.value(QLatin1String("name")).toString()});
    }
    return tables;
}

// Reads the leak guard's table for two things: a rule that drops DNS and a rule that drops IPv6.
// Blank text gives no drops instead of an error.
Drops parseDrops(const QByteArray& nftTableJson) {
    Drops drops;
    if (nftTableJson.trimmed().isEmpty()) return drops;
    for (const QJsonValue& item : nftItems(nftTableJson)) {
        const QJsonArray expressions =
            item.toObject().value(QLatin1String("rule")).toObject().value(QLatin1String("expr")).toArray();
        // The verdict stands last in a rule's expressions. Items that are not rules have no
        // expressions and are skipped by the same test.
        if (expressions.isEmpty() || !expressions.last().toObject().contains(QLatin1String("drop"))) continue;
        bool dnsPort = false;
        bool ipv6 = false;
        for (const QJsonValue& expression : expressions) {
            const QJsonObject match = expression.toObject().value(QLatin1String("match")).toObject();
            // Only equality counts. A rule on every port except 53 also mentions 53, yet it does
            // not drop DNS.
            if (match.value(QLatin1String("op")).toString() != QLatin1String("==")) continue;
            const QJsonObject left = match.value(QLatin1String("left")).toObject();
            const QJsonValue right = match.value(QLatin1String("right"));
            if (left.value(QLatin1String("payload")).toObject().value(QLatin1String("field")) ==
                    QLatin1String("dport") &&
                rightHolds(right, 53))
                dnsPort = true;
            if (left.value(QLatin1String("meta")).toObject().value(QLatin1String("key")) ==
                    QLatin1String("nfproto") &&
                rightHolds(right, QStringLiteral("ipv6")))
                ipv6 = true;
        }
        drops.dns = drops.dns || dnsPort;
        // Exactly two expressions means the IPv6 match and the drop, with nothing in between. A
        // third one, such as a port match, would narrow the rule to part of the IPv6 traffic, and
        // that must not count as IPv6 being blocked.
        drops.ipv6 = drops.ipv6 || (ipv6 && expressions.size() == 2);
    }
    return drops;
}

namespace {

// Returns the expression list of each rule in the chain, in the order nft listed them.
// parseKillSwitch depends on that order, because the first matching verdict in a chain decides.
QJsonArray rulesOf(const QJsonArray& items, const QString& chain) {
    QJsonArray rules;
    for (const QJsonValue& item : items) {
        const QJsonObject rule = item.toObject().value(QLatin1String("rule")).toObject();
        if (rule.value(QLatin1String("chain")).toString() == chain)
            rules.append(rule.value(QLatin1String("expr")));
    }
    return rules;
}

// An empty rule has no last expression, so it is ruled out before last() is called.
bool endsWith(const QJsonArray& expressions, const char* verdict) {
    return !expressions.isEmpty() && expressions.last().toObject().contains(QLatin1String(verdict));
}

// Finds the same match as parseDrops, an equality on a destination port that holds 53, whatever
// else the rule tests.
bool matchesDnsPort(const QJsonArray& expressions) {
    for (const QJsonValue& expression : expressions) {
        const QJsonObject match = expression.toObject().value(QLatin1String("match")).toObject();
        const QJsonObject payload =
            match.value(QLatin1String("left")).toObject().value(QLatin1String("payload")).toObject();
        if (match.value(QLatin1String("op")).toString() == QLatin1String("==") &&
            payload.value(QLatin1String("field")) == QLatin1String("dport") &&
            rightHolds(match.value(QLatin1String("right")), 53))
            return true;
    }
    return false;
}

// A match on the destination against a set of networks: the local networks' accept.
bool matchesNetworks(const QJsonArray& expressions) {
    for (const QJsonValue& expression : expressions) {
        const QJsonObject match = expression.toObject().value(QLatin1String("match")).toObject();
        const QJsonObject payload =
            match.value(QLatin1String("left")).toObject().value(QLatin1String("payload")).toObject();
        if (payload.value(QLatin1String("field")) != QLatin1String("daddr")) continue;
        for (const QJsonValue& element :
             match.value(QLatin1String("right")).toObject().value(QLatin1String("set")).toArray())
            if (element.toObject().contains(QLatin1String("prefix"))) return true;
    }
    return false;
}

} // namespace

// Decides whether the table really blocks, not just whether it exists. It looks for a chain on the
// output hook whose policy is drop, then walks that chain's rules in order. Blank text gives a
// table that does not block.
KillSwitchTable parseKillSwitch(const QByteArray& nftTableJson) {
    KillSwitchTable table;
    if (nftTableJson.trimmed().isEmpty()) return table;
    const QJsonArray items = nftItems(nftTableJson);
    for (const QJsonValue& item : items) {
        const QJsonObject chain = item.toObject().value(QLatin1String("chain")).toObject();
        // Under a drop policy, a packet that no rule accepts is lost. Under any other policy the
        // rules alone would not keep unlisted traffic in.
        if (chain.value(QLatin1String("hook")) != QLatin1String("output") ||
            chain.value(QLatin1String("policy")) != QLatin1String("drop"))
            continue;
        bool acceptsAll = false;
        bool dnsDropped = false;
        bool localAccepted = false;
        for (const QJsonValue& value : rulesOf(items, chain.value(QLatin1String("name")).toString())) {
            const QJsonArray expressions = value.toArray();
            // A rule made of nothing but "accept" lets every packet through that reaches it and
            // defeats the drop policy, so such a chain is not counted as blocking.
            if (expressions.size() == 1 && endsWith(expressions, "accept")) acceptsAll = true;
            if (endsWith(expressions, "drop") && matchesDnsPort(expressions) && !localAccepted)
                dnsDropped = true;
            if (endsWith(expressions, "accept") && matchesNetworks(expressions)) localAccepted = true;
        }
        if (acceptsAll) continue;
        table.blocks = true;
        table.dropsDns = dnsDropped;
        table.acceptsLocal = localAccepted;
    }
    return table;
}

// Reads the tunnel service's own account of its firewall, as busctl prints it: one map from names
// to typed values. The two rule texts are nft JSON inside a string and are only unpacked here;
// evaluate passes them on to parseKillSwitch and parseDrops.
ServiceFirewall parseServiceFirewall(const QByteArray& busctlJson) {
    const QJsonObject reply = parsed(busctlJson, "tunnel service's firewall").object();
    if (reply.value(QLatin1String("type")).toString() != QLatin1String("a{sv}"))
        throw std::runtime_error("unreadable tunnel service's firewall: not a{sv}");
    const QJsonArray data = reply.value(QLatin1String("data")).toArray();
    if (data.size() != 1 || !data.at(0).isObject())
        throw std::runtime_error("unreadable tunnel service's firewall: not one map");
    const QJsonObject entries = data.at(0).toObject();
    // A missing key gives an empty string, which evaluate takes as "not in place". A key that is
    // present with another type throws, so a changed format is not mistaken for a firewall that is
    // off.
    const auto text = [&entries](const char* key) {
        const QJsonObject variant = entries.value(QLatin1String(key)).toObject();
        if (!variant.isEmpty() && variant.value(QLatin1String("type")) != QLatin1String("s"))
            throw std::runtime_error(std::string("unreadable tunnel service's firewall: ") + key +
                                     " is not a string");
        return variant.value(QLatin1String("data")).toString();
    };
    ServiceFirewall firewall{
        text(TunnelBusAddress::killSwitchKey).toUtf8(), text(TunnelBusAddress::leakGuardKey).toUtf8(), {}};
    const QString endpoint = text(TunnelBusAddress::endpointKey);
    firewall.endpoint = hostOf(endpoint);
    return firewall;
}

// Only the first line is read, so the first peer counts. It must have two fields split by a tab,
// the second being the endpoint; other shapes give an empty string, which evaluate treats as an
// unknown endpoint.
QString parseWgEndpoint(const QByteArray& text) {
    const QList<QByteArray> fields = text.left(text.indexOf('\n')).split('\t');
    return fields.size() == 2 ? hostOf(QString::fromLatin1(fields.at(1).trimmed())) : QString();
}

// Each entry holds a link index, an address family and the address bytes. The signature is checked
// first because the positions below have a meaning only under it.
QList<DnsServer> parseResolvedDns(const QByteArray& busctlJson, const QList<Link>& links) {
    const QJsonDocument document = parsed(busctlJson, "resolver list");
    if (document.object().value(QLatin1String("type")).toString() != QLatin1String("a(iiay)"))
        throw std::runtime_error("unreadable resolver list: not a(iiay)");
    QList<DnsServer> servers;
    for (const QJsonValue& value : document.object().value(QLatin1String("data")).toArray()) {
        const QJsonArray entry = value.toArray();
        const int index = entry.at(0).toInt();
        const int family = entry.at(1).toInt();
        const QJsonArray bytes = entry.at(2).toArray();
        QHostAddress address;
        // Family and byte count must agree. The four bytes 192, 0, 2, 1 are shifted into
        // 0xC0000201, which is 192.0.2.1. A mismatch throws, as a skipped server could hide a
        // leak.
        if (family == 2 && bytes.size() == 4) {
            address.setAddress(quint32(bytes.at(0).toInt()) << 24 | quint32(bytes.at(1).toInt()) << 16 |
                               quint32(bytes.at(2).toInt()) << 8 | quint32(bytes.at(3).toInt()));
        } else if (family == 10 && bytes.size() == 16) {
            Q_IPV6ADDR raw;
            for (int i = 0; i < 16; ++i)
                raw[i] = quint8(bytes.at(i).toInt());
            address.setAddress(raw);
        } else {
            throw std::runtime_error("unreadable resolver list: an address of unknown family");
        }
        QString link;
        // An index that matches no known link leaves the name empty. evaluate then finds the
        // device through the route lookup.
        for (const Link& known : links)
            if (known.index == index) link = known.name;
        servers.append({address.toString(), link});
    }
    return servers;
}

QList<DnsServer> parseResolvConf(const QByteArray& text) {
    QList<DnsServer> servers;
    for (const QByteArray& line : text.split('\n')) {
        // simplified() turns tabs and repeated spaces into single spaces, so the split gives clean
        // words. Comments and other options do not start with the word "nameserver" and are passed
        // over.
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() >= 2 && words.first() == "nameserver") {
            // A scoped link-local server ("fe80::1%eth0") goes out on the link it names.
            const QString entry = QString::fromLatin1(words.at(1));
            servers.append({entry.section(QLatin1Char('%'), 0, 0), entry.section(QLatin1Char('%'), 1)});
        }
    }
    return servers;
}

namespace {

// A resolver list with the name of its source, which ends up in the JSON report.
struct Servers {
    QString source;
    QList<DnsServer> list;
};

// systemd-resolved goes first because it knows the link of each server. Once it has given any
// output, resolv.conf is not read, even if the list turns out empty. routeGetAddresses and
// evaluate both come through here, so the addresses looked up are the ones judged later.
Servers serversOf(const SystemState& state) {
    if (!state.resolvedDns.trimmed().isEmpty())
        return {QStringLiteral("systemd-resolved"),
                parseResolvedDns(state.resolvedDns, parseLinks(state.links))};
    if (!state.resolvConf.isEmpty())
        return {QStringLiteral("resolv.conf"), parseResolvConf(state.resolvConf)};
    return {};
}

} // namespace

// The first address is the IPv6 probe, whose route shows where IPv6 traffic would go. Of the
// servers, only those without a link and not on loopback need a lookup; this condition must stay
// in step with the one in evaluate, or a server is judged without its device.
QStringList routeGetAddresses(const SystemState& state) {
    QStringList addresses{QString::fromLatin1(ipv6Probe)};
    for (const DnsServer& server : serversOf(state).list)
        if (server.link.isEmpty() && !isLoopback(server.address)) addresses.append(server.address);
    return addresses;
}

// Works in a fixed order: tunnel and firewall first, then DNS, IPv6 and routes, which are judged
// against them. Leaks are recorded only while the tunnel is present, since without one all traffic
// leaves by the uplink anyway.
Result evaluate(const SystemState& state, const QString& interfaceName) {
    Result result;
    result.interfaceName = interfaceName;
    for (const Link& link : parseLinks(state.links)) {
        if (link.name != interfaceName) continue;
        result.tunnelPresent = true;
        result.tunnelUp = link.up;
    }
    for (const Route& route : parseRoutes(state.routes) + parseRoutes(state.routes6))
        if (route.device == interfaceName) result.tunnelRoutes.append(route);

    // The service's own report is preferred and nft's output is the fallback. Both fill the same
    // structure, so the checks below need not know the source. firewallReadable is set only when
    // one of them has text, which keeps "could not look" apart from "not in place".
    ServiceFirewall firewall;
    if (!state.serviceFirewall.trimmed().isEmpty()) {
        result.firewallReadable = true;
        firewall = parseServiceFirewall(state.serviceFirewall);
        result.killSwitch = !firewall.killSwitchRules.trimmed().isEmpty();
        result.guard = !firewall.guardRules.trimmed().isEmpty();
    } else if (!state.nftTables.trimmed().isEmpty()) {
        result.firewallReadable = true;
        for (const NftTable& table : parseNftTables(state.nftTables)) {
            // A table name is unique only within its family, so the same name under "ip" would be
            // a different table.
            if (table.family != QLatin1String("inet")) continue;
            result.killSwitch = result.killSwitch || table.name == QLatin1String(killSwitchTable);
            result.guard = result.guard || table.name == QLatin1String(guardTable);
        }
        firewall.killSwitchRules = state.killSwitchRules;
        firewall.guardRules = state.guardRules;
        firewall.endpoint = parseWgEndpoint(state.wgEndpoints);
    }
    // killSwitch says the table is there, killSwitchBlocks that its rules stop traffic. The two
    // can differ, and findings reports that case as a problem.
    const KillSwitchTable killSwitch =
        result.killSwitch ? parseKillSwitch(firewall.killSwitchRules) : KillSwitchTable{};
    result.killSwitchBlocks = killSwitch.blocks;
    const Drops drops = result.guard ? parseDrops(firewall.guardRules) : Drops{};
    // The kill switch lets nothing but the tunnel's flow and the local networks leave beside the
    // tunnel, and of the local networks not their DNS.
    const auto dnsBlocked = [&](const QString& address) -> std::optional<bool> {
        // An empty optional stands for "not known". It equals neither true nor false, so the
        // comparisons with false below do not turn it into a leak.
        if (!result.firewallReadable) return std::nullopt;
        if (drops.dns) return true;
        if (!killSwitch.blocks) return false;
        return killSwitch.dropsDns || !killSwitch.acceptsLocal || !isLocalNetwork(address);
    };

    const Servers servers = serversOf(state);
    result.dnsSource = servers.source;
    for (const DnsServer& server : servers.list) {
        // The link's name serves as the device at first. It is replaced by "lo" for a loopback
        // server and by the looked-up device when it is empty.
        DnsCheck check{server.address, server.link, false, isLoopback(server.address),
                       dnsBlocked(server.address)};
        if (check.local)
            check.device = QStringLiteral("lo");
        else if (check.device.isEmpty())
            check.device = parseRouteGetDevice(state.routeGet.value(server.address));
        check.insideTunnel = result.tunnelPresent && check.device == interfaceName;
        // The firewall answer above is about traffic beside the tunnel, so it does not apply to a
        // server reached inside it or on this computer.
        if (check.insideTunnel || check.local) check.blocked = false;
        result.dns.append(check);
        // A leak needs certainty on each point: a tunnel, a device outside it, and a firewall
        // known to let the query pass. An empty device means the query has no route and leaves
        // nowhere.
        if (result.tunnelPresent && !check.insideTunnel && !check.local && !check.device.isEmpty() &&
            check.blocked == false)
            result.leaks.append({QStringLiteral("dns-outside-tunnel"), check.address, check.device});
    }

    result.ipv6Device = parseRouteGetDevice(state.routeGet.value(QString::fromLatin1(ipv6Probe)));
    // The order matters. No route and a route into the tunnel are settled without the firewall;
    // only a route beside the tunnel needs it, and if it could not be read the answer stays
    // Unknown instead of Outside.
    if (result.ipv6Device.isEmpty())
        result.ipv6 = Ipv6::Off;
    else if (result.tunnelPresent && result.ipv6Device == interfaceName)
        result.ipv6 = Ipv6::Tunnel;
    else if (!result.firewallReadable)
        result.ipv6 = Ipv6::Unknown;
    else if (killSwitch.blocks || drops.ipv6)
        result.ipv6 = Ipv6::Blocked;
    else
        result.ipv6 = Ipv6::Outside;
    // The address is left empty on purpose: findings recognises the IPv6 leak by that.
    if (result.tunnelPresent && result.ipv6 == Ipv6::Outside)
        result.leaks.append({QStringLiteral("ipv6-outside-tunnel"), {}, result.ipv6Device});

    // A full tunnel's routes lose to any narrower one: a public network routed beside the tunnel
    // takes its traffic out on the uplink. The endpoint's own route and the local networks are the
    // tunnel's way out; a blocking kill switch drops the rest.
    const QList<Route> routes = parseRoutes(state.routes);
    // A result of -1 means the tunnel takes only some destinations, so traffic beside it is
    // expected and the loop is skipped.
    const int tunnelPrefix = fullTunnelPrefix(routes, interfaceName);
    if (result.tunnelPresent && tunnelPrefix >= 0 && !killSwitch.blocks)
        for (const Route& route : routes) {
            // Routes without a gateway lead to neighbours on the link itself, not out through the
            // uplink's router.
            if (route.device == interfaceName || route.gateway.isEmpty() ||
                route.table != QLatin1String("main"))
                continue;
            const auto [network, prefix] = networkOf(route.destination);
            if (prefix <= tunnelPrefix || isLocalNetwork(network.toString()) || !isPublic(network)) continue;
            // Without the endpoint a host route may be its: only wider routes are judged then.
            if (prefix == 32 && (firewall.endpoint.isEmpty() || network == QHostAddress(firewall.endpoint)))
                continue;
            result.leaks.append({QLatin1String(routeLeak), route.destination, route.device});
        }
    return result;
}

// There is no default label, so a compiler can warn when a new state is not handled. Unknown
// leaves the switch and shares the final return.
QString ipv6Name(Ipv6 state) {
    switch (state) {
    case Ipv6::Tunnel:
        return QStringLiteral("tunnel");
    case Ipv6::Blocked:
        return QStringLiteral("blocked");
    case Ipv6::Off:
        return QStringLiteral("off");
    case Ipv6::Outside:
        return QStringLiteral("outside");
    case Ipv6::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

// Writes null where something is unknown or absent, so a reader can tell it from a plain false or
// an empty text.
QJsonObject Result::toJson() const {
    // False would claim that the firewall was read and the table was not there, so an unreadable
    // firewall gives null instead.
    const auto inPlace = [this](bool present) {
        return firewallReadable ? QJsonValue(present) : QJsonValue();
    };
    QJsonArray routes;
    for (const Route& route : tunnelRoutes)
        routes.append(QJsonObject{{QStringLiteral("destination"), route.destination},
                                  {QStringLiteral("device"), route.device},
                                  {QStringLiteral("table"), route.table}});
    QJsonArray servers;
    for (const DnsCheck& server : dns)
        servers.append(QJsonObject{
            {QStringLiteral("address"), server.address},
            {QStringLiteral("device"), server.device.isEmpty() ? QJsonValue() : QJsonValue(server.device)},
            {QStringLiteral("insideTunnel"), server.insideTunnel},
            {QStringLiteral("local"), server.local},
            {QStringLiteral("blocked"), server.blocked ? QJsonValue(*server.blocked) : QJsonValue()}});
    QJsonArray found;
    for (const Leak& leak : leaks)
        found.append(QJsonObject{
            {QStringLiteral("name"), leak.name},
            {QStringLiteral("address"), leak.address.isEmpty() ? QJsonValue() : QJsonValue(leak.address)},
            {QStringLiteral("device"), leak.device}});
    return {
        {QStringLiteral("tunnel"), QJsonObject{{QStringLiteral("interface"), interfaceName},
                                               {QStringLiteral("present"), tunnelPresent},
                                               {QStringLiteral("up"), tunnelUp}}},
        {QStringLiteral("routes"), routes},
        {QStringLiteral("dns"),
         QJsonObject{{QStringLiteral("source"), dnsSource.isEmpty() ? QJsonValue() : QJsonValue(dnsSource)},
                     {QStringLiteral("servers"), servers}}},
        {QStringLiteral("ipv6"), QJsonObject{{QStringLiteral("state"), ipv6Name(ipv6)},
                                             {QStringLiteral("device"),
                                              ipv6Device.isEmpty() ? QJsonValue() : QJsonValue(ipv6Device)}}},
        {QStringLiteral("firewallReadable"), firewallReadable},
        {QStringLiteral("killSwitch"),
         QJsonObject{{QStringLiteral("table"), QStringLiteral("inet %1").arg(QLatin1String(killSwitchTable))},
                     {QStringLiteral("inPlace"), inPlace(killSwitch)},
                     {QStringLiteral("blocks"), inPlace(killSwitchBlocks)}}},
        {QStringLiteral("leakGuard"),
         QJsonObject{{QStringLiteral("table"), QStringLiteral("inet %1").arg(QLatin1String(guardTable))},
                     {QStringLiteral("inPlace"), inPlace(guard)}}},
        {QStringLiteral("leaks"), found},
    };
}

// Gives one line each for the tunnel, DNS, IPv6 and the kill switch, then the leaks or a line
// saying there are none. The flag in a Finding marks it as a problem; a bare text is a plain
// statement.
QList<Result::Finding> Result::findings() const {
    QList<Finding> lines;
    if (!tunnelPresent)
        lines << QCoreApplication::translate("ConnectionCheck", "Tunnel: not connected");
    else
        lines << (tunnelUp ? QCoreApplication::translate("ConnectionCheck", "Tunnel: %1, up")
                           : QCoreApplication::translate("ConnectionCheck", "Tunnel: %1, down"))
                     .arg(interfaceName);

    QStringList leaking;
    bool inside = false;
    bool outside = false;
    bool blocked = false;
    // Sorts the servers into four groups before one line is chosen. An unknown block state counts
    // as outside, not as leaking, and so does a server that is reached without a tunnel.
    for (const DnsCheck& server : dns) {
        if (server.local) continue;
        inside = inside || server.insideTunnel;
        if (server.insideTunnel || server.device.isEmpty()) continue;
        if (server.blocked == true)
            blocked = true;
        else if (tunnelPresent && server.blocked == false)
            leaking << server.address;
        else
            outside = true;
    }
    // The most serious state is named first and hides the others: with one server in the tunnel
    // and one leaking, only the leak is shown here.
    if (!leaking.isEmpty())
        lines << Finding{QCoreApplication::translate("ConnectionCheck", "DNS: outside the VPN, to %1")
                             .arg(leaking.join(QStringLiteral(", "))),
                         true};
    else if (outside)
        lines << QCoreApplication::translate("ConnectionCheck", "DNS: outside the VPN");
    else if (inside)
        lines << (blocked
                      ? QCoreApplication::translate("ConnectionCheck", "DNS: through the VPN, others blocked")
                      : QCoreApplication::translate("ConnectionCheck", "DNS: through the VPN"));
    else if (blocked)
        lines << QCoreApplication::translate("ConnectionCheck", "DNS: blocked outside the VPN");
    else if (!dns.isEmpty())
        lines << QCoreApplication::translate("ConnectionCheck", "DNS: a resolver on this computer");
    else
        lines << QCoreApplication::translate("ConnectionCheck", "DNS: no server set");

    switch (ipv6) {
    case Ipv6::Tunnel:
        lines << QCoreApplication::translate("ConnectionCheck", "IPv6: through the VPN");
        break;
    case Ipv6::Blocked:
        lines << QCoreApplication::translate("ConnectionCheck", "IPv6: blocked");
        break;
    case Ipv6::Off:
        lines << QCoreApplication::translate("ConnectionCheck", "IPv6: off");
        break;
    case Ipv6::Outside:
        // Without a tunnel, IPv6 on the uplink is normal, so the line is marked as a problem only
        // when a tunnel is present.
        lines << Finding{QCoreApplication::translate("ConnectionCheck", "IPv6: outside the VPN"),
                         tunnelPresent};
        break;
    case Ipv6::Unknown:
        lines << QCoreApplication::translate("ConnectionCheck", "IPv6: unknown");
        break;
    }
    // Unreadable must be tested first, since the two flags below say nothing until the firewall
    // has been read.
    if (!firewallReadable)
        lines << QCoreApplication::translate(
            "ConnectionCheck", "Kill switch: unknown (the firewall needs administrator rights to read)");
    else if (killSwitchBlocks)
        lines << QCoreApplication::translate("ConnectionCheck", "Kill switch: on");
    else if (killSwitch)
        lines << Finding{
            QCoreApplication::translate("ConnectionCheck", "Kill switch: in place but not blocking"), true};
    else
        lines << QCoreApplication::translate("ConnectionCheck", "Kill switch: off");
    // An empty list proves something only if the firewall was read or there is no tunnel to leak
    // from. Otherwise the line says that the answer is not known.
    if (leaks.isEmpty())
        lines << (firewallReadable || !tunnelPresent
                      ? QCoreApplication::translate("ConnectionCheck", "No leak found")
                      : QCoreApplication::translate("ConnectionCheck",
                                                    "Leaks: not known without administrator rights"));
    // The three kinds are told apart by their fields: no address is IPv6, the route leak has its
    // own name, and what remains is DNS.
    for (const Leak& leak : leaks) {
        if (leak.address.isEmpty())
            lines << Finding{QCoreApplication::translate("ConnectionCheck", "Leak: IPv6 leaves through %1")
                                 .arg(leak.device),
                             true};
        else if (leak.name == QLatin1String(routeLeak))
            lines << Finding{
                QCoreApplication::translate("ConnectionCheck", "Leak: traffic to %1 is routed through %2")
                    .arg(leak.address, leak.device),
                true};
        else
            lines << Finding{
                QCoreApplication::translate("ConnectionCheck", "Leak: DNS to %1 leaves through %2")
                    .arg(leak.address, leak.device),
                true};
    }
    return lines;
}

// Drops the problem flags and keeps the order of findings.
QStringList Result::plainLines() const {
    QStringList lines;
    for (const Finding& finding : findings())
        lines << finding.text;
    return lines;
}

} // namespace ConnectionCheck
