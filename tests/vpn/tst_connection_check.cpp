// The connection check's judgement on recorded output of ip, nft, busctl and resolv.conf: which
// DNS servers and which IPv6 traffic go round the tunnel, and which of those a table blocks.
#include "vpn/connection_check.h"

#include <QFile>
#include <QJsonArray>
#include <QTest>

using namespace ConnectionCheck;

namespace {

QByteArray fixture(const QString& name) {
    if (name.isEmpty()) return {};
    QFile file(QFINDTESTDATA(QStringLiteral("connection_check/") + name));
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

const QString tunnel = QStringLiteral("dovuvevude");

} // namespace

class ConnectionCheckTest : public QObject {
    Q_OBJECT
private slots:
    void judgement_data();
    void judgement();
    void json();
    void resolvedServersOnTheirLinks();
    void unreadableOutput_data();
    void unreadableOutput();
};

void ConnectionCheckTest::judgement_data() {
    QTest::addColumn<QString>("links");
    QTest::addColumn<QString>("tables");
    QTest::addColumn<QString>("guardRules");
    QTest::addColumn<QString>("resolvConf");
    QTest::addColumn<QString>("resolved");
    QTest::addColumn<QString>("serverRoute"); // ip route get of the one resolv.conf server
    QTest::addColumn<QString>("ipv6Route");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("leaks");
    const QString up = QStringLiteral("Tunnel: dovuvevude, up");
    const QString none = QStringLiteral("No leak found");
    const QString off = QStringLiteral("Kill switch: off");
    QTest::newRow("full tunnel, leak guard")
        << "addr_connected.json"
        << "nft_tables_guard.json"
        << "nft_guard_rules.json"
        << "resolv_tunnel.conf"
        << ""
        << "get_tunnel.json"
        << "get6_uplink.json" << QStringList{up, "DNS: through the VPN", "IPv6: blocked", off, none}
        << QStringList{};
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
    QTest::newRow("no IPv6 route") << "addr_connected.json"
                                   << "nft_tables_none.json"
                                   << ""
                                   << "resolv_tunnel.conf"
                                   << ""
                                   << "get_tunnel.json"
                                   << "" << QStringList{up, "DNS: through the VPN", "IPv6: off", off, none}
                                   << QStringList{};
    QTest::newRow("local stub") << "addr_connected.json"
                                << "nft_tables_none.json"
                                << ""
                                << "resolv_stub.conf"
                                << ""
                                << ""
                                << ""
                                << QStringList{up, "DNS: a resolver on this computer", "IPv6: off", off, none}
                                << QStringList{};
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
    state.routes = fixture(QStringLiteral("route_connected.json"));
    state.routes6 = fixture(QStringLiteral("route6_connected.json"));
    state.nftTables = fixture(tables);
    state.guardRules = fixture(guardRules);
    state.resolvConf = fixture(resolvConf);
    state.resolvedDns = fixture(resolved);
    const QStringList wanted = routeGetAddresses(state);
    QCOMPARE(wanted.first(), QString::fromLatin1(ipv6Probe));
    // resolv.conf servers need the kernel's route; resolved's and the stub's do not.
    QCOMPARE(wanted.size(), resolved.isEmpty() && resolvConf != QLatin1String("resolv_stub.conf") ? 2 : 1);
    state.routeGet.insert(wanted.first(), fixture(ipv6Route));
    if (wanted.size() == 2) state.routeGet.insert(wanted.at(1), fixture(serverRoute));

    const Result result = evaluate(state, tunnel);
    QCOMPARE(result.plainLines(), lines);
    QStringList names;
    for (const Leak& leak : result.leaks)
        names << leak.name;
    QCOMPARE(names, leaks);
}

void ConnectionCheckTest::json() {
    SystemState state;
    state.links = fixture(QStringLiteral("addr_connected.json"));
    state.routes = fixture(QStringLiteral("route_connected.json"));
    state.routes6 = fixture(QStringLiteral("route6_connected.json"));
    state.resolvConf = fixture(QStringLiteral("resolv_lan.conf"));
    state.routeGet.insert(QStringLiteral("192.168.1.1"), fixture(QStringLiteral("get_lan.json")));
    state.routeGet.insert(QString::fromLatin1(ipv6Probe), fixture(QStringLiteral("get6_uplink.json")));

    const QJsonObject unreadable = evaluate(state, tunnel).toJson();
    QCOMPARE(unreadable[QLatin1String("tunnel")].toObject()[QLatin1String("up")].toBool(), true);
    QCOMPARE(unreadable[QLatin1String("routes")].toArray(),
             (QJsonArray{
                 QJsonObject{{"destination", "0.0.0.0/1"}, {"device", "dovuvevude"}, {"table", "main"}},
                 QJsonObject{{"destination", "128.0.0.0/1"}, {"device", "dovuvevude"}, {"table", "main"}}}));
    const QJsonObject dns = unreadable[QLatin1String("dns")].toObject();
    QCOMPARE(dns[QLatin1String("source")].toString(), QStringLiteral("resolv.conf"));
    QCOMPARE(dns[QLatin1String("servers")].toArray(), (QJsonArray{QJsonObject{{"address", "192.168.1.1"},
                                                                              {"device", "eth0"},
                                                                              {"insideTunnel", false},
                                                                              {"local", false},
                                                                              {"blocked", QJsonValue()}}}));
    QVERIFY(unreadable[QLatin1String("killSwitch")].toObject()[QLatin1String("inPlace")].isNull());
    QCOMPARE(unreadable[QLatin1String("ipv6")].toObject()[QLatin1String("state")].toString(),
             QStringLiteral("unknown"));

    state.nftTables = fixture(QStringLiteral("nft_tables_none.json"));
    const QJsonObject read = evaluate(state, tunnel).toJson();
    QCOMPARE(read[QLatin1String("killSwitch")].toObject()[QLatin1String("inPlace")], QJsonValue(false));
    QCOMPARE(
        read[QLatin1String("leaks")].toArray(),
        (QJsonArray{
            QJsonObject{{"name", "dns-outside-tunnel"}, {"address", "192.168.1.1"}, {"device", "eth0"}},
            QJsonObject{{"name", "ipv6-outside-tunnel"}, {"address", QJsonValue()}, {"device", "eth0"}}}));
}

void ConnectionCheckTest::resolvedServersOnTheirLinks() {
    const QList<DnsServer> servers = parseResolvedDns(fixture(QStringLiteral("resolved_dns.json")),
                                                      parseLinks(fixture("addr_connected.json")));
    QCOMPARE(servers.size(), 3);
    QCOMPARE(servers.at(0).address, QStringLiteral("10.64.0.1"));
    QCOMPARE(servers.at(0).link, tunnel);
    QCOMPARE(servers.at(1).address, QStringLiteral("192.168.1.1"));
    QCOMPARE(servers.at(2).address, QStringLiteral("fe80::1"));
    QCOMPARE(servers.at(2).link, QStringLiteral("eth0"));
    const QList<DnsServer> scoped = parseResolvConf("nameserver fe80::1%eth1\n#nameserver 10.0.0.1\n");
    QCOMPARE(scoped.size(), 1);
    QCOMPARE(scoped.first().address, QStringLiteral("fe80::1"));
    QCOMPARE(scoped.first().link, QStringLiteral("eth1"));
}

void ConnectionCheckTest::unreadableOutput_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("ip addr not JSON") << 0 << QByteArray("1: lo: <LOOPBACK,UP>");
    QTest::newRow("ip addr an object") << 0 << QByteArray("{}");
    QTest::newRow("nft without its list") << 1 << QByteArray("{\"tables\": []}");
    QTest::newRow("resolver list of another type") << 2 << QByteArray("{\"type\":\"as\",\"data\":[\"x\"]}");
    QTest::newRow("resolver address of no family")
        << 2 << QByteArray("{\"type\":\"a(iiay)\",\"data\":[[1,7,[1]]]}");
}

void ConnectionCheckTest::unreadableOutput() {
    QFETCH(int, field);
    QFETCH(QByteArray, text);
    SystemState state;
    state.links = fixture(QStringLiteral("addr_connected.json"));
    (field == 0 ? state.links : field == 1 ? state.nftTables : state.resolvedDns) = text;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, evaluate(state, tunnel));
}

QTEST_GUILESS_MAIN(ConnectionCheckTest)
#include "tst_connection_check.moc"
