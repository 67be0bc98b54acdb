// The connection check's judgement on recorded output of ip, nft, busctl and resolv.conf: which
// DNS servers and which IPv6 traffic go round the tunnel, and which of those a table blocks.
#include "vpn/connection_check.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace ConnectionCheck;

namespace {

// Stands in for one command's output. QFINDTESTDATA gives an empty path for a file it cannot find,
// so opening fails and the run aborts.
QByteArray fixture(const QString& name) {
    // An empty name means the command gave nothing, which is a case of its own for the check. A
    // misspelt name must not look like that, hence the abort below.
    if (name.isEmpty()) return {};
    QFile file(QFINDTESTDATA(QStringLiteral("connection_check/") + name));
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// The interface name handed to evaluate(). The recorded files, the inline routes and the expected
// lines use the same name, so they have to change together.
const QString tunnel = QStringLiteral("dovuvevude");

} // namespace

// No slot runs ip, nft or busctl: the output goes in as bytes, so the result does not depend on
// the machine's own network or on its rights.
class ConnectionCheckTest : public QObject {
    Q_OBJECT
private slots:
    void judgement_data();
    void judgement();
    void killSwitchRules_data();
    void killSwitchRules();
    void serviceReading_data();
    void serviceReading();
    void routesBesideTheTunnel_data();
    void routesBesideTheTunnel();
    void json();
    void resolvedServersOnTheirLinks();
    void unreadableOutput_data();
    void unreadableOutput();
};

// An empty cell means something different per column: no tables means the firewall could not be
// read, no resolved means resolv.conf decides, and no ipv6Route means there is no IPv6 route.
void ConnectionCheckTest::judgement_data() {
    QTest::addColumn<QString>("links");
    QTest::addColumn<QString>("tables");
    QTest::addColumn<QString>("guardRules");
    QTest::addColumn<QString>("resolvConf");
    QTest::addColumn<QString>("resolved");
    QTest::addColumn<QString>("serverRoute"); // ip route get of the one resolv.conf server
    QTest::addColumn<QString>("ipv6Route");
    // The whole report in its fixed order: tunnel, DNS, IPv6, kill switch, then the leaks or the
    // line that says there are none.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("leaks");
    const QString up = QStringLiteral("Tunnel: dovuvevude, up");
    const QString none = QStringLiteral("No leak found");
    const QString off = QStringLiteral("Kill switch: off");
    // IPv6 would leave on the uplink by its route, but the guard's rules drop it, so it reads as
    // blocked and not as a leak.
    QTest::newRow("full tunnel, leak guard")
        << "addr_connected.json"
        << "nft_tables_guard.json"
        << "nft_guard_rules.json"
        << "resolv_tunnel.conf"
        << ""
        << "get_tunnel.json"
        << "get6_uplink.json" << QStringList{up, "DNS: through the VPN", "IPv6: blocked", off, none}
        << QStringList{};
    // The same routes as the row before with the guard's table gone: the IPv6 route alone now
    // makes the leak, while DNS stays in the tunnel.
    QTest::newRow("leak guard taken away") << "addr_connected.json"
                                           << "nft_tables_none.json"
                                           << ""
                                           << "resolv_tunnel.conf"
                                           << ""
                                           << "get_tunnel.json"
                                           << "get6_uplink.json"
                                           << QStringList{up, "DNS: through the VPN", "IPv6: outside the VPN",
                                                          off, "Leak: IPv6 leaves through eth0"}
                                           << QStringList{"ipv6-outside-tunnel"};
    // These guard rules stop DNS only. That is enough here because IPv6 is routed through the
    // tunnel and needs no blocking.
    QTest::newRow("home router as resolver, guarded")
        << "addr_connected.json"
        << "nft_tables_guard.json"
        << "nft_guard_rules_dns_only.json"
        << "resolv_lan.conf"
        << ""
        << "get_lan.json"
        << "get6_tunnel.json"
        << QStringList{up, "DNS: blocked outside the VPN", "IPv6: through the VPN", off, none}
        << QStringList{};
    // Differs from the row before by the IPv6 route alone. A guard table in place is not taken as
    // proof; what its rules drop decides.
    QTest::newRow("home router as resolver, guard blocks no IPv6")
        << "addr_connected.json"
        << "nft_tables_guard.json"
        << "nft_guard_rules_dns_only.json"
        << "resolv_lan.conf"
        << ""
        << "get_lan.json"
        << "get6_uplink.json"
        << QStringList{up, "DNS: blocked outside the VPN", "IPv6: outside the VPN", off,
                       "Leak: IPv6 leaves through eth0"}
        << QStringList{"ipv6-outside-tunnel"};
    // The DNS line names the server once it is known to be unblocked. DNS leaks are listed before
    // the IPv6 one, and the names are compared in that order.
    QTest::newRow("home router as resolver, unguarded")
        << "addr_connected.json"
        << "nft_tables_none.json"
        << ""
        << "resolv_lan.conf"
        << ""
        << "get_lan.json"
        << "get6_uplink.json"
        << QStringList{up,  "DNS: outside the VPN, to 192.168.1.1",         "IPv6: outside the VPN",
                       off, "Leak: DNS to 192.168.1.1 leaves through eth0", "Leak: IPv6 leaves through eth0"}
        << QStringList{"dns-outside-tunnel", "ipv6-outside-tunnel"};
    // Only the inet table is the kill switch's; it blocks DNS and IPv6 beside the tunnel alike.
    QTest::newRow("kill switch") << "addr_connected.json"
                                 << "nft_tables_kill_switch.json"
                                 << ""
                                 << "resolv_lan.conf"
                                 << ""
                                 << "get_lan.json"
                                 << "get6_uplink.json"
                                 << QStringList{up, "DNS: blocked outside the VPN", "IPv6: blocked",
                                                "Kill switch: on", none}
                                 << QStringList{};
    // A link that is down is reported as such but is no leak by itself: routes and guard are
    // judged the same as with the link up.
    QTest::newRow("tunnel link down")
        << "addr_tunnel_down.json"
        << "nft_tables_guard.json"
        << "nft_guard_rules.json"
        << "resolv_tunnel.conf"
        << ""
        << "get_tunnel.json"
        << "get6_uplink.json"
        << QStringList{"Tunnel: dovuvevude, down", "DNS: through the VPN", "IPv6: blocked", off, none}
        << QStringList{};
    // The routes are the connected ones even here, since judgement() loads them for each row. The
    // missing tunnel link alone makes it "not connected", and then traffic outside the VPN is not
    // a leak.
    QTest::newRow("not connected: nothing to leak from")
        << "addr_disconnected.json"
        << "nft_tables_none.json"
        << ""
        << "resolv_lan.conf"
        << ""
        << "get_lan.json"
        << "get6_uplink.json"
        << QStringList{"Tunnel: not connected", "DNS: outside the VPN", "IPv6: outside the VPN", off, none}
        << QStringList{};
    // Empty output is not the same as nft_tables_none.json, which was read and lists no table.
    // With nothing read the check does not guess: the leak list stays empty, but the report says
    // "not known" instead of "No leak found".
    QTest::newRow("firewall not readable")
        << "addr_connected.json"
        << ""
        << ""
        << "resolv_lan.conf"
        << ""
        << "get_lan.json"
        << "get6_uplink.json"
        << QStringList{up, "DNS: outside the VPN", "IPv6: unknown",
                       "Kill switch: unknown (the firewall needs administrator rights to read)",
                       "Leaks: not known without administrator rights"}
        << QStringList{};
    // No answer to the route question for the IPv6 probe means IPv6 is off, so it cannot leak even
    // with no table in place.
    QTest::newRow("no IPv6 route") << "addr_connected.json"
                                   << "nft_tables_none.json"
                                   << ""
                                   << "resolv_tunnel.conf"
                                   << ""
                                   << "get_tunnel.json"
                                   << "" << QStringList{up, "DNS: through the VPN", "IPv6: off", off, none}
                                   << QStringList{};
    // With only the stub's address known, the servers behind it are not. The report says so and
    // does not count it as a leak.
    QTest::newRow("local stub") << "addr_connected.json"
                                << "nft_tables_none.json"
                                << ""
                                << "resolv_stub.conf"
                                << ""
                                << ""
                                << ""
                                << QStringList{up, "DNS: a resolver on this computer", "IPv6: off", off, none}
                                << QStringList{};
    // The resolver's own list replaces the stub: one server is on the tunnel and two are on eth0.
    // The guard blocks those two, hence "others blocked".
    QTest::newRow("systemd-resolved per link, guarded")
        << "addr_connected.json"
        << "nft_tables_guard.json"
        << "nft_guard_rules.json"
        << "resolv_stub.conf"
        << "resolved_dns.json"
        << ""
        << "get6_uplink.json"
        << QStringList{up, "DNS: through the VPN, others blocked", "IPv6: blocked", off, none}
        << QStringList{};
    // One leak for each server outside the tunnel, so the same name appears twice and the address
    // tells them apart.
    QTest::newRow("systemd-resolved per link, unguarded")
        << "addr_connected.json"
        << "nft_tables_none.json"
        << ""
        << "resolv_stub.conf"
        << "resolved_dns.json"
        << ""
        << "" << QStringList{up,
                             "DNS: outside the VPN, to 192.168.1.1, fe80::1",
                             "IPv6: off",
                             off,
                             "Leak: DNS to 192.168.1.1 leaves through eth0",
                             "Leak: DNS to fe80::1 leaves through eth0"}
        << QStringList{"dns-outside-tunnel", "dns-outside-tunnel"};
}

void ConnectionCheckTest::judgement() {
    QFETCH(QString, links);
    QFETCH(QString, tables);
    QFETCH(QString, guardRules);
    QFETCH(QString, resolvConf);
    QFETCH(QString, resolved);
    QFETCH(QString, serverRoute);
    QFETCH(QString, ipv6Route);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, leaks);
    SystemState state;
    state.links = fixture(links);
    // Fixed for all rows; the rows vary the links, the firewall, the resolvers and the answers to
    // single route questions.
    state.routes = fixture(QStringLiteral("route_connected.json"));
    state.routes6 = fixture(QStringLiteral("route6_connected.json"));
    state.nftTables = fixture(tables);
    // The kill switch's rules as it makes them, read only where the list has its table.
    state.killSwitchRules = fixture(QStringLiteral("nft_kill_switch_rules.json"));
    state.guardRules = fixture(guardRules);
    state.resolvConf = fixture(resolvConf);
    state.resolvedDns = fixture(resolved);
    // Names the addresses the caller has to look up before evaluate(). It depends on resolvConf
    // and resolvedDns, so both must be filled in first.
    const QStringList wanted = routeGetAddresses(state);
    // The IPv6 probe comes first whatever the resolvers are, which is why the lines below can rely
    // on positions 0 and 1.
    QCOMPARE(wanted.first(), QString::fromLatin1(ipv6Probe));
    // resolv.conf servers need the kernel's route; resolved's and the stub's do not.
    QCOMPARE(wanted.size(), resolved.isEmpty() && resolvConf != QLatin1String("resolv_stub.conf") ? 2 : 1);
    // Answers are stored under the address they belong to. An empty one is stored too, which is
    // how the rows say "no route".
    state.routeGet.insert(wanted.first(), fixture(ipv6Route));
    if (wanted.size() == 2) state.routeGet.insert(wanted.at(1), fixture(serverRoute));

    const Result result = evaluate(state, tunnel);
    QCOMPARE(result.plainLines(), lines);
    QStringList names;
    for (const Leak& leak : result.leaks)
        names << leak.name;
    // Compares names, order and number, so a leak reported twice fails as well as one that is
    // missing.
    QCOMPARE(names, leaks);
}

namespace {

// Connected, the home router as resolver and IPv6 leaving on the uplink unless a table stops it.
SystemState lanState() {
    SystemState state;
    state.links = fixture(QStringLiteral("addr_connected.json"));
    state.routes = fixture(QStringLiteral("route_connected.json"));
    state.routes6 = fixture(QStringLiteral("route6_connected.json"));
    state.resolvConf = fixture(QStringLiteral("resolv_lan.conf"));
    state.routeGet.insert(QStringLiteral("192.168.1.1"), fixture(QStringLiteral("get_lan.json")));
    state.routeGet.insert(QString::fromLatin1(ipv6Probe), fixture(QStringLiteral("get6_uplink.json")));
    return state;
}

QStringList leakNames(const Result& result) {
    QStringList names;
    for (const Leak& leak : result.leaks)
        names << leak.name;
    return names;
}

// busctl's JSON of the service's a{sv} answer.
QByteArray serviceAnswer(const QJsonObject& entries) {
    QJsonObject variants;
    for (auto it = entries.begin(); it != entries.end(); ++it)
        variants.insert(it.key(), QJsonObject{{"type", "s"}, {"data", it.value()}});
    return QJsonDocument(QJsonObject{{"type", "a{sv}"}, {"data", QJsonArray{variants}}}).toJson();
}

} // namespace

// The kill switch's table judged by its rules: one emptied or opened reads as not blocking, and
// what leaves beside the tunnel is then a leak again.
void ConnectionCheckTest::killSwitchRules_data() {
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("leaks");
    const QString up = QStringLiteral("Tunnel: dovuvevude, up");
    const QString notBlocking = QStringLiteral("Kill switch: in place but not blocking");
    const QStringList bothLeak{"dns-outside-tunnel", "ipv6-outside-tunnel"};
    // The same DNS, IPv6 and leak lines as with no table at all; only the kill switch line tells
    // that a table exists.
    const QStringList leaking{
        up,          "DNS: outside the VPN, to 192.168.1.1",         "IPv6: outside the VPN",
        notBlocking, "Leak: DNS to 192.168.1.1 leaves through eth0", "Leak: IPv6 leaves through eth0"};
    QTest::newRow("as the kill switch makes it")
        << "nft_kill_switch_rules.json"
        << QStringList{up, "DNS: blocked outside the VPN", "IPv6: blocked", "Kill switch: on",
                       "No leak found"}
        << QStringList{};
    // Flushed, its chains still drop everything, the tunnel included: nothing leaks.
    QTest::newRow("rules flushed, chains left")
        << "nft_kill_switch_flushed.json"
        << QStringList{up, "DNS: blocked outside the VPN", "IPv6: blocked", "Kill switch: on",
                       "No leak found"}
        << QStringList{};
    // With its chains gone the table has nothing left that could drop a packet, though the table
    // list still names it.
    QTest::newRow("table emptied") << "nft_kill_switch_empty.json" << leaking << bothLeak;
    // The dropping policy is still there, but a rule that accepts everything decides before the
    // policy is reached.
    QTest::newRow("accept-all rule added") << "nft_kill_switch_accept_all.json" << leaking << bothLeak;
    // The opposite case: the rules are in place, but what no rule matches is let out by the
    // policy.
    QTest::newRow("output policy accept") << "nft_kill_switch_policy_accept.json" << leaking << bothLeak;
    // Without the DNS drop the local networks' accept lets the router's DNS through.
    QTest::newRow("DNS drop taken out")
        << "nft_kill_switch_no_dns_drop.json"
        << QStringList{up, "DNS: outside the VPN, to 192.168.1.1", "IPv6: blocked", "Kill switch: on",
                       "Leak: DNS to 192.168.1.1 leaves through eth0"}
        << QStringList{"dns-outside-tunnel"};
}

void ConnectionCheckTest::killSwitchRules() {
    QFETCH(QString, rules);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, leaks);
    SystemState state = lanState();
    // The table list is the same in each row and says the kill switch is in place; the rules alone
    // make the difference.
    state.nftTables = fixture(QStringLiteral("nft_tables_kill_switch.json"));
    state.killSwitchRules = fixture(rules);
    const Result result = evaluate(state, tunnel);
    QCOMPARE(result.plainLines(), lines);
    QCOMPARE(leakNames(result), leaks);
    // Ties the JSON flag to the printed line. With the DNS drop taken out both still say that it
    // blocks, although DNS leaks: the flag speaks of the table as a whole and not of each kind of
    // traffic.
    QCOMPARE(result.toJson()[QLatin1String("killSwitch")].toObject()[QLatin1String("blocks")].toBool(),
             lines.contains(QStringLiteral("Kill switch: on")));
}

// The tunnel service's reading stands for nft's, which a user may not run: the same judgement.
void ConnectionCheckTest::serviceReading_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("endpoint");
    const QString up = QStringLiteral("Tunnel: dovuvevude, up");
    // With both tables in the answer the kill switch sets the report's line; the endpoint comes
    // back without its port.
    QTest::newRow("kill switch and guard")
        << serviceAnswer({{"killSwitch", QString::fromUtf8(fixture("nft_kill_switch_rules.json"))},
                          {"leakGuard", QString::fromUtf8(fixture("nft_guard_rules.json"))},
                          {"endpoint", "198.51.100.7:51820"}})
        << QStringList{up, "DNS: blocked outside the VPN", "IPv6: blocked", "Kill switch: on",
                       "No leak found"}
        << "198.51.100.7";
    // An IPv6 endpoint carries brackets to keep its colons apart from the port's. Both brackets
    // and port are taken off, leaving the bare address.
    QTest::newRow("guard only, IPv6 endpoint")
        << serviceAnswer({{"leakGuard", QString::fromUtf8(fixture("nft_guard_rules.json"))},
                          {"endpoint", "[2001:db8::7]:51820"}})
        << QStringList{up, "DNS: blocked outside the VPN", "IPv6: blocked", "Kill switch: off",
                       "No leak found"}
        << "2001:db8::7";
    // An answer with no entries counts as a firewall that was read: the kill switch is "off", not
    // "unknown", and the leaks are named.
    QTest::newRow("no table in place") << serviceAnswer({})
                                       << QStringList{up,
                                                      "DNS: outside the VPN, to 192.168.1.1",
                                                      "IPv6: outside the VPN",
                                                      "Kill switch: off",
                                                      "Leak: DNS to 192.168.1.1 leaves through eth0",
                                                      "Leak: IPv6 leaves through eth0"}
                                       << "";
}

void ConnectionCheckTest::serviceReading() {
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, lines);
    QFETCH(QString, endpoint);
    SystemState state = lanState();
    // nftTables stays empty, which alone would mean "unknown", so the verdict below rests on the
    // service's answer.
    state.serviceFirewall = answer;
    QCOMPARE(evaluate(state, tunnel).plainLines(), lines);
    QCOMPARE(parseServiceFirewall(answer).endpoint, endpoint);
}

// A full tunnel loses to any narrower route: a public network routed beside it is a leak by name;
// the endpoint's own route, the local networks and a link's own subnet are not.
void ConnectionCheckTest::routesBesideTheTunnel_data() {
    // Holds list elements without the surrounding brackets, so rows can be put together from
    // pieces; each added piece starts with its own comma.
    QTest::addColumn<QByteArray>("routes");
    // Who names the endpoint: the tunnel service, WireGuard (the firewall read here) or nobody.
    QTest::addColumn<QString>("endpointFrom");
    QTest::addColumn<bool>("killSwitch");
    QTest::addColumn<QStringList>("leaked");
    // The two /1 routes cover all of IPv4 between them and win over the /0 default on eth0,
    // because the longer prefix is chosen. That default is therefore not a leak.
    const QByteArray halves = R"({"dst": "0.0.0.0/1", "dev": "dovuvevude"},
        {"dst": "128.0.0.0/1", "dev": "dovuvevude"}, {"dst": "default", "gateway": "192.168.1.1", "dev": "eth0"},
        {"dst": "192.168.1.0/24", "dev": "eth0", "scope": "link"})";
    // Here the tunnel's default sits in a table of its own while the default on eth0 stays in the
    // main one. This has to count as a full tunnel too.
    const QByteArray wgQuick = R"({"dst": "default", "dev": "dovuvevude", "table": "51820"},
        {"dst": "default", "gateway": "192.168.1.1", "dev": "eth0"})";
    // A /24 is narrower than the tunnel's /1 or /0, so traffic to these addresses takes eth0
    // although everything else goes through the tunnel.
    const QByteArray publicNet = R"(, {"dst": "203.0.113.0/24", "gateway": "192.168.1.1", "dev": "eth0"})";
    // The encrypted packets themselves have to reach the server outside the tunnel, so this one
    // host route is needed and must not be reported.
    const QByteArray endpointRoute = R"(, {"dst": "198.51.100.7", "gateway": "192.168.1.1", "dev": "eth0"})";
    const QByteArray publicHost = R"(, {"dst": "203.0.113.9", "gateway": "192.168.1.1", "dev": "eth0"})";
    QTest::newRow("halves, a public network beside")
        << halves + publicNet << "service" << false << QStringList{"203.0.113.0/24"};
    QTest::newRow("wg-quick's table, a public network beside")
        << wgQuick + publicNet << "service" << false << QStringList{"203.0.113.0/24"};
    // Two next hops on the same device are one route to one network, so a single leak is expected.
    QTest::newRow("multipath to a public network") << halves + R"(, {"dst": "203.0.113.0/24",
            "nexthops": [{"gateway": "192.168.1.1", "dev": "eth0"}, {"gateway": "192.168.1.2", "dev": "eth0"}]})"
                                                   << "service" << false << QStringList{"203.0.113.0/24"};
    QTest::newRow("the endpoint's host route")
        << halves + endpointRoute << "service" << false << QStringList{};
    // Two host routes of the same form; the known endpoint is what separates the needed one from
    // the leak.
    QTest::newRow("another host beside")
        << halves + endpointRoute + publicHost << "service" << false << QStringList{"203.0.113.9"};
    // Without the endpoint a host route may be its own.
    QTest::newRow("host routes, endpoint unknown")
        << halves + endpointRoute + publicHost << "nobody" << false << QStringList{};
    QTest::newRow("host routes, endpoint from WireGuard")
        << halves + endpointRoute + publicHost << "wireguard" << false << QStringList{"203.0.113.9"};
    // A private range reached through the router is still a local network, so a gateway alone does
    // not make a route a leak.
    QTest::newRow("private network via the router")
        << halves + R"(, {"dst": "10.20.0.0/16", "gateway": "192.168.1.1", "dev": "eth0"})"
        << "service" << false << QStringList{};
    // Public addresses, but on the link itself: the route has link scope and no gateway.
    QTest::newRow("a link's own public subnet")
        << halves + R"(, {"dst": "198.18.5.0/24", "dev": "eth1", "scope": "link"})"
        << "service" << false << QStringList{};
    // The public network of the first row, but in a table numbered 7 and not the main one, so it
    // is not held against the tunnel.
    QTest::newRow("another table's route")
        << halves + R"(, {"dst": "203.0.113.0/24", "gateway": "192.168.1.1", "dev": "eth0", "table": "7"})"
        << "service" << false << QStringList{};
    // The route is the one that leaks in the first row; the kill switch's rules stop what would
    // take it.
    QTest::newRow("kill switch drops it") << halves + publicNet << "service" << true << QStringList{};
    // The tunnel carries a single private network and the default stays on eth0. Public traffic
    // goes outside by design here, so the same /24 is no leak.
    QTest::newRow("split tunnel") << QByteArray(R"({"dst": "10.64.0.0/16", "dev": "dovuvevude"},
            {"dst": "default", "gateway": "192.168.1.1", "dev": "eth0"})") +
                                         publicNet
                                  << "service" << false << QStringList{};
}

void ConnectionCheckTest::routesBesideTheTunnel() {
    QFETCH(QByteArray, routes);
    QFETCH(QString, endpointFrom);
    QFETCH(bool, killSwitch);
    QFETCH(QStringList, leaked);
    // No resolvers and no IPv6 answers are given, so the leaks found can come from the routes
    // alone; the loop below checks that by name.
    SystemState state;
    state.links = fixture(QStringLiteral("addr_connected.json"));
    state.routes = "[" + routes + "]";
    QJsonObject entries;
    // For "nobody" the answer is sent without this entry: the firewall counts as read, but the
    // endpoint stays unknown.
    if (endpointFrom == QLatin1String("service")) entries.insert("endpoint", "198.51.100.7:51820");
    if (killSwitch) entries.insert("killSwitch", QString::fromUtf8(fixture("nft_kill_switch_rules.json")));
    // The other way to learn the endpoint: the firewall is read directly, and WireGuard's list
    // gives a peer key, a tab and the endpoint on each line.
    if (endpointFrom == QLatin1String("wireguard")) {
        state.nftTables = fixture(QStringLiteral("nft_tables_none.json"));
        state.wgEndpoints = "bWFkZS11cC1rZXk=\t198.51.100.7:51820\n";
    } else {
        state.serviceFirewall = serviceAnswer(entries);
    }
    const Result result = evaluate(state, tunnel);
    QStringList found;
    for (const Leak& leak : result.leaks) {
        QCOMPARE(leak.name, QString::fromLatin1(routeLeak));
        QCOMPARE(leak.device, QStringLiteral("eth0"));
        found << leak.address;
    }
    // Ordered comparison, so a route reported twice or a needed route in the list fails here.
    QCOMPARE(found, leaked);
    for (const QString& address : leaked)
        QVERIFY(result.plainLines().contains(
            QStringLiteral("Leak: traffic to %1 is routed through eth0").arg(address)));
}

void ConnectionCheckTest::json() {
    SystemState state;
    state.links = fixture(QStringLiteral("addr_connected.json"));
    state.routes = fixture(QStringLiteral("route_connected.json"));
    state.routes6 = fixture(QStringLiteral("route6_connected.json"));
    state.resolvConf = fixture(QStringLiteral("resolv_lan.conf"));
    state.routeGet.insert(QStringLiteral("192.168.1.1"), fixture(QStringLiteral("get_lan.json")));
    state.routeGet.insert(QString::fromLatin1(ipv6Probe), fixture(QStringLiteral("get6_uplink.json")));

    // First pass with no firewall output: what depends on it has to come out as null or "unknown",
    // not as false.
    const QJsonObject unreadable = evaluate(state, tunnel).toJson();
    QCOMPARE(unreadable[QLatin1String("tunnel")].toObject()[QLatin1String("up")].toBool(), true);
    QCOMPARE(unreadable[QLatin1String("routes")].toArray(),
             (QJsonArray{
                 QJsonObject{{"destination", "0.0.0.0/1"}, {"device", "dovuvevude"}, {"table", "main"}},
                 QJsonObject{{"destination", "128.0.0.0/1"}, {"device", "dovuvevude"}, {"table", "main"}}}));
    const QJsonObject dns = unreadable[QLatin1String("dns")].toObject();
    QCOMPARE(dns[QLatin1String("source")].toString(), QStringLiteral("resolv.conf"));
    // "blocked" is null because nobody could read the rules; false would claim that the server is
    // reachable outside the tunnel.
    QCOMPARE(dns[QLatin1String("servers")].toArray(), (QJsonArray{QJsonObject{{"address", "192.168.1.1"},
                                                                              {"device", "eth0"},
                                                                              {"insideTunnel", false},
                                                                              {"local", false},
                                                                              {"blocked", QJsonValue()}}}));
    // isNull() is false for a missing key, so this also proves that the key is written.
    QVERIFY(unreadable[QLatin1String("killSwitch")].toObject()[QLatin1String("inPlace")].isNull());
    QCOMPARE(unreadable[QLatin1String("ipv6")].toObject()[QLatin1String("state")].toString(),
             QStringLiteral("unknown"));

    // The same state with one field added. The table list was read and is empty, so null turns
    // into false and the leaks appear.
    state.nftTables = fixture(QStringLiteral("nft_tables_none.json"));
    const QJsonObject read = evaluate(state, tunnel).toJson();
    QCOMPARE(read[QLatin1String("killSwitch")].toObject()[QLatin1String("inPlace")], QJsonValue(false));
    // The IPv6 leak has no single address, so its address is null; the key stays, and both entries
    // have the same shape.
    QCOMPARE(
        read[QLatin1String("leaks")].toArray(),
        (QJsonArray{
            QJsonObject{{"name", "dns-outside-tunnel"}, {"address", "192.168.1.1"}, {"device", "eth0"}},
            QJsonObject{{"name", "ipv6-outside-tunnel"}, {"address", QJsonValue()}, {"device", "eth0"}}}));
}

void ConnectionCheckTest::resolvedServersOnTheirLinks() {
    // The resolver gives a link by its index, so the parsed link list is needed to turn that into
    // a name such as eth0.
    const QList<DnsServer> servers = parseResolvedDns(fixture(QStringLiteral("resolved_dns.json")),
                                                      parseLinks(fixture("addr_connected.json")));
    QCOMPARE(servers.size(), 3);
    QCOMPARE(servers.at(0).address, QStringLiteral("10.64.0.1"));
    QCOMPARE(servers.at(0).link, tunnel);
    QCOMPARE(servers.at(1).address, QStringLiteral("192.168.1.1"));
    QCOMPARE(servers.at(2).address, QStringLiteral("fe80::1"));
    QCOMPARE(servers.at(2).link, QStringLiteral("eth0"));
    // The part after % becomes the link and is cut from the address; the name comes straight from
    // the text, with no link list. The commented-out server is skipped, which leaves one.
    const QList<DnsServer> scoped = parseResolvConf("nameserver fe80::1%eth1\n#nameserver 10.0.0.1\n");
    QCOMPARE(scoped.size(), 1);
    QCOMPARE(scoped.first().address, QStringLiteral("fe80::1"));
    QCOMPARE(scoped.first().link, QStringLiteral("eth1"));
}

void ConnectionCheckTest::unreadableOutput_data() {
    // Chooses the field that gets the broken text: 0 the links, 1 the nft tables, 2 the resolver's
    // list, 3 the service's answer.
    QTest::addColumn<int>("field");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("ip addr not JSON") << 0 << QByteArray("1: lo: <LOOPBACK,UP>");
    // Valid JSON of the wrong shape must fail as well; an object taken for an empty list would
    // read as "not connected".
    QTest::newRow("ip addr an object") << 0 << QByteArray("{}");
    // nft puts its list under "nftables". Without that key the output must not pass for a firewall
    // with no tables.
    QTest::newRow("nft without its list") << 1 << QByteArray("{\"tables\": []}");
    QTest::newRow("service answer of another type") << 3 << QByteArray("{\"type\":\"as\",\"data\":[[]]}");
    // An empty data list is not the same as a list with one empty map, which is the valid answer
    // for "no table in place".
    QTest::newRow("service answer without its map") << 3 << QByteArray("{\"type\":\"a{sv}\",\"data\":[]}");
    // The map is fine, but the kill switch's entry is a number where the rules' text belongs.
    QTest::newRow("service table not a string")
        << 3 << QByteArray("{\"type\":\"a{sv}\",\"data\":[{\"killSwitch\":{\"type\":\"u\",\"data\":1}}]}");
    QTest::newRow("resolver list of another type") << 2 << QByteArray("{\"type\":\"as\",\"data\":[\"x\"]}");
    // Family 7 is neither IPv4 (2) nor IPv6 (10 on Linux), and one byte is no address of either.
    QTest::newRow("resolver address of no family")
        << 2 << QByteArray("{\"type\":\"a(iiay)\",\"data\":[[1,7,[1]]]}");
}

void ConnectionCheckTest::unreadableOutput() {
    QFETCH(int, field);
    QFETCH(QByteArray, text);
    SystemState state;
    // Good links come first, so for fields 1 to 3 the exception can only come from the broken
    // text.
    state.links = fixture(QStringLiteral("addr_connected.json"));
    (field == 0   ? state.links
     : field == 1 ? state.nftTables
     : field == 2 ? state.resolvedDns
                  : state.serviceFirewall) = text;
    // Broken output has to stop the check: unlike empty output, which has a meaning, it must not
    // end in any verdict.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, evaluate(state, tunnel));
}

// Only bytes are parsed here, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(ConnectionCheckTest)
#include "tst_connection_check.moc"
