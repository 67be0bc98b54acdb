#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// The connection check: what the system itself says about the tunnel (links, routes, firewall
// tables, resolvers), read as the tools print it and judged here, so that a leak is found from the
// kernel's state rather than from what the app believes it set up.
namespace ConnectionCheck {

inline constexpr auto killSwitchTable = "pelmora";
inline constexpr auto guardTable = "pelmora_guard";
// A global unicast address whose route tells where IPv6 to the internet goes; nothing is sent.
inline constexpr auto ipv6Probe = "2000::1";
// A public network routed beside a full tunnel.
inline constexpr auto routeLeak = "ipv4-route-outside-tunnel";

// The tools' output, as read. An empty field means the tool gave nothing (not there, refused).
struct SystemState {
    QByteArray links;           // ip -j addr
    QByteArray routes;          // ip -j route show table all
    QByteArray routes6;         // ip -j -6 route show table all
    QByteArray nftTables;       // nft -j list tables
    QByteArray killSwitchRules; // nft -j list table inet pelmora
    QByteArray guardRules;      // nft -j list table inet pelmora_guard
    QByteArray wgEndpoints;     // wg show IFACE endpoints, beside the three above
    // busctl --json=short call … Firewall: the same tables as the tunnel service reads them, and
    // the tunnel's endpoint; when given, it stands for the three above.
    QByteArray serviceFirewall;
    QByteArray resolvedDns; // busctl --json=short get-property … resolve1.Manager DNS
    QByteArray resolvConf;  // /etc/resolv.conf
    // ip -j route get ADDRESS for each DNS server and the IPv6 probe; empty when unreachable.
    QMap<QString, QByteArray> routeGet;
};

struct Link {
    int index = 0;
    QString name;
    bool up = false;
};
QList<Link> parseLinks(const QByteArray& ipAddrJson);

struct Route {
    QString destination; // "default", "0.0.0.0/1", "::/0"
    QString device;
    QString table;   // "main" when ip leaves it out
    QString gateway; // empty for a route on the link itself
};
QList<Route> parseRoutes(const QByteArray& ipRouteJson);
// The device ip route get names, or empty when there is no route.
QString parseRouteGetDevice(const QByteArray& ipRouteGetJson);

struct NftTable {
    QString family;
    QString name;
};
// Throws std::runtime_error when the text is not nft's JSON.
QList<NftTable> parseNftTables(const QByteArray& nftJson);
// What a table's rules drop: DNS (a drop on port 53) and every other IPv6 packet.
struct Drops {
    bool dns = false;
    bool ipv6 = false;
};
Drops parseDrops(const QByteArray& nftTableJson);
// Whether the kill switch's table still does its work: an output chain that drops whatever no rule
// accepts, with no rule accepting everything; and which exceptions it makes.
struct KillSwitchTable {
    bool blocks = false;
    bool dropsDns = false;     // DNS beside the tunnel dropped before the local networks' accept
    bool acceptsLocal = false; // the local networks let through
};
KillSwitchTable parseKillSwitch(const QByteArray& nftTableJson);
// The tunnel service's reading as busctl prints its a{sv} reply; throws std::runtime_error.
struct ServiceFirewall {
    QByteArray killSwitchRules; // empty when the table is not in place
    QByteArray guardRules;
    QString endpoint; // the peer's address without its port; empty without a tunnel
};
ServiceFirewall parseServiceFirewall(const QByteArray& busctlJson);
// The first peer's address in wg show IFACE endpoints ("KEY\tADDRESS:PORT" a line); empty when
// there is none.
QString parseWgEndpoint(const QByteArray& text);

struct DnsServer {
    QString address;
    // The link systemd-resolved sends it on; empty for a global or resolv.conf server.
    QString link;
};
// systemd-resolved's a(iiay) list as busctl prints it in JSON; links maps index to name.
QList<DnsServer> parseResolvedDns(const QByteArray& busctlJson, const QList<Link>& links);
QList<DnsServer> parseResolvConf(const QByteArray& text);

// Where a server's queries go, which DNS servers the check must route-get.
QStringList routeGetAddresses(const SystemState& state);

enum class Ipv6 { Tunnel, Blocked, Off, Outside, Unknown };

struct DnsCheck {
    QString address;
    QString device; // where its queries leave; empty when there is no route
    bool insideTunnel = false;
    bool local = false;          // a stub on loopback: its upstream is not visible from here
    std::optional<bool> blocked; // none when the firewall cannot be read
};

struct Leak {
    QString name;    // "dns-outside-tunnel", "ipv6-outside-tunnel", "ipv4-route-outside-tunnel"
    QString address; // the DNS server, or the route's destination; empty for IPv6
    QString device;  // where it leaves
};

struct Result {
    QString interfaceName;
    bool tunnelPresent = false;
    bool tunnelUp = false;
    QList<Route> tunnelRoutes;
    QString dnsSource; // "systemd-resolved", "resolv.conf" or empty
    QList<DnsCheck> dns;
    Ipv6 ipv6 = Ipv6::Unknown;
    QString ipv6Device;
    bool firewallReadable = false;
    bool killSwitch = false;       // its table in place
    bool killSwitchBlocks = false; // and its rules block what they should
    bool guard = false;
    QList<Leak> leaks;

    QJsonObject toJson() const;
    // The check in plain words, one line each: "DNS: through the VPN", "IPv6: blocked", …; a
    // warning line is one that tells of a leak.
    struct Finding {
        // A plain line converts: most lines warn of nothing.
        Finding(QString line, bool warns = false)
            : text(std::move(line))
            , warning(warns) {}
        QString text;
        bool warning;
    };
    QList<Finding> findings() const;
    QStringList plainLines() const;
};

// Throws std::runtime_error when a tool's output is not the JSON it prints.
Result evaluate(const SystemState& state, const QString& interfaceName);

QString ipv6Name(Ipv6 state);

} // namespace ConnectionCheck
