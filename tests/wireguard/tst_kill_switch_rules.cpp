// The kill switch's table as the helper writes it: each variant is checked by nft itself
// (`nft -c`, in a network namespace of its own so nothing can reach this machine's rules), and
// what it lets through is read back from the text.
#include "endpoint_pin.h"
#include "kill_switch.h"
#include "kill_switch_rules.h"
#include "support/nft_check.h"
#include "tunnel_config.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// Every IPv4 address but those of 10.1.2.0/24, as the 24 prefixes that make up the rest.
QString allIpv4ButOne24() {
    const quint32 missing = 0x0a010200;
    QStringList prefixes;
    for (int length = 1; length <= 24; ++length) {
        const quint32 bit = 1u << (32 - length);
        const quint32 sibling = (missing ^ bit) & ~(bit - 1);
        prefixes << QStringLiteral("%1.%2.%3.%4/%5")
                        .arg(sibling >> 24)
                        .arg((sibling >> 16) & 0xff)
                        .arg((sibling >> 8) & 0xff)
                        .arg(sibling & 0xff)
                        .arg(length);
    }
    return prefixes.join(QStringLiteral(", "));
}

} // namespace

// Qt Test runs a slot once for each row of the _data slot that shares its name. Only tableIsValid
// and nftRefusesBrokenText need root and nft, and they skip themselves without them; the others
// work on strings, name lookups or a temporary directory.
class KillSwitchRulesTest : public QObject {
    Q_OBJECT
private slots:
    void tableIsValid_data();
    void tableIsValid();
    void refusesValues_data();
    void refusesValues();
    void nftRefusesBrokenText();
    void resolvesEndpoint_data();
    void resolvesEndpoint();
    void fullTunnel_data();
    void fullTunnel();
    void pinsEndpoint_data();
    void pinsEndpoint();
    void withoutNftTheSwitchRefuses_data();
    void withoutNftTheSwitchRefuses();
};

void KillSwitchRulesTest::tableIsValid_data() {
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<bool>("ipv6");
    QTest::addColumn<bool>("local");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    const QString v4Flow = QStringLiteral("ip daddr 198.51.100.7 udp dport 51820 accept");
    const QString v6Flow = QStringLiteral("ip6 daddr 2001:db8::7 udp dport 51820 accept");
    const QString dhcp = QStringLiteral("meta nfproto ipv4 udp sport 68 udp dport 67 accept");
    const QString dhcp6 = QStringLiteral("meta nfproto ipv6 udp sport 546 udp dport 547 accept");
    const QString nd = QStringLiteral("icmpv6 type { nd-router-solicit");
    const QString local4 = QStringLiteral("ip daddr { 10.0.0.0/8, 172.16.0.0/12, 192.168.0.0/16");
    const QString local6 = QStringLiteral("ip6 daddr { fe80::/10, fc00::/7, ff02::/16 }");
    const QString tunnel = QStringLiteral("oifname \"pel.tun-0\" accept");

    // The bare "ip6 " among the absent strings catches an IPv6 address match in either direction,
    // which a table for IPv4 alone must not hold.
    QTest::newRow("IPv4 only, IPv6 dropped, local networks")
        << "198.51.100.7" << false << true << QStringList{v4Flow, dhcp, local4, tunnel}
        << QStringList{dhcp6, nd, local6, "ip6 "};
    QTest::newRow("IPv4 only, IPv6 dropped, no local networks")
        << "198.51.100.7" << false << false << QStringList{v4Flow, dhcp, tunnel}
        << QStringList{dhcp6, nd, local4, local6, "ip6 "};
    QTest::newRow("dual stack, IPv4 endpoint, local networks")
        << "198.51.100.7" << true << true << QStringList{v4Flow, dhcp, dhcp6, nd, local4, local6}
        << QStringList{v6Flow};
    QTest::newRow("dual stack, IPv4 endpoint, no local networks")
        << "198.51.100.7" << true << false << QStringList{v4Flow, dhcp, dhcp6, nd}
        << QStringList{local4, local6};
    QTest::newRow("dual stack, IPv6 endpoint, local networks")
        << "2001:db8::7" << true << true << QStringList{v6Flow, dhcp, dhcp6, nd, local4, local6}
        << QStringList{v4Flow};
    // The endpoint is spelled 2001:db8:0:0::7 while v6Flow holds 2001:db8::7, so the row passes
    // only if the table carries the address in canonical form.
    QTest::newRow("dual stack, IPv6 endpoint, no local networks")
        << "2001:db8:0:0::7" << true << false << QStringList{v6Flow, dhcp6, nd}
        << QStringList{local4, local6};
}

void KillSwitchRulesTest::tableIsValid() {
    QFETCH(QString, endpoint);
    QFETCH(bool, ipv6);
    QFETCH(bool, local);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    // Both skips come before the table is built, so without root or nft the text comparisons below
    // do not run either.
    if (::geteuid() != 0) QSKIP("nft checks a table only with CAP_NET_ADMIN");
    if (QStandardPaths::findExecutable(QStringLiteral("nft")).isEmpty()) QSKIP("nftables is not installed");

    // The last two members are both bool, local networks first and IPv6 second; swapped, they
    // would still compile and describe another table.
    const KillSwitchRules rules{endpoint, 51820, QStringLiteral("pel.tun-0"), local, ipv6};
    const QString text = rules.text();
    const NftCheck check = nftCheck(text);
    QVERIFY2(check.exitCode == 0, qPrintable(QString::fromUtf8(check.output) + QLatin1Char('\n') + text));
    // Both directions drop by default; the inbound half mirrors the outbound one.
    QCOMPARE(text.count(QStringLiteral("policy drop;")), 2);
    QCOMPARE(text.count(QStringLiteral("\"lo\" accept")), 2);
    for (const QString& line : present) {
        QVERIFY2(text.contains(line), qPrintable(line));
        // The expected inbound rule is derived from the outbound one: the address moves from
        // destination to source and the interface from outgoing to incoming, so oifname
        // "pel.tun-0" accept becomes iifname "pel.tun-0" accept. replace() edits in place, hence
        // the copy.
        QString inbound = line;
        inbound.replace(QStringLiteral("daddr"), QStringLiteral("saddr"))
            .replace(QStringLiteral("oifname"), QStringLiteral("iifname"));
        if (line.contains(QStringLiteral("udp dport 51820")))
            inbound.replace(QStringLiteral("udp dport"), QStringLiteral("udp sport"));
        // A DHCP answer travels from the server's port 67 to the client's 68. Replacing the words
        // one after the other could not swap two ports, so the whole string is set anew; DHCPv6
        // does the same with 547 and 546.
        if (line.contains(QStringLiteral("sport 68"))) inbound = QStringLiteral("udp sport 67 udp dport 68");
        if (line.contains(QStringLiteral("sport 546")))
            inbound = QStringLiteral("udp sport 547 udp dport 546");
        QVERIFY2(text.contains(inbound), qPrintable(inbound));
    }
    for (const QString& line : absent)
        QVERIFY2(!text.contains(line), qPrintable(line));
}

void KillSwitchRulesTest::refusesValues_data() {
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("interfaceName");
    QTest::addColumn<bool>("ipv6");

    // Each row breaks one thing and keeps the rest valid, so the exception can be put down to it.
    // Here the quote would end the quoted name early and let the remainder be read as rule text.
    QTest::newRow("quote in the interface name") << "198.51.100.7" << 51820 << "wg\" accept" << true;
    QTest::newRow("interface name as an option") << "198.51.100.7" << 51820 << "-wg" << true;
    QTest::newRow("no endpoint address") << "" << 51820 << "wg0" << true;
    QTest::newRow("any address") << "0.0.0.0" << 51820 << "wg0" << true;
    QTest::newRow("address with a scope") << "fe80::1%eth0" << 51820 << "wg0" << true;
    QTest::newRow("multicast endpoint") << "224.0.0.9" << 51820 << "wg0" << true;
    QTest::newRow("IPv6 multicast endpoint") << "ff02::1" << 51820 << "wg0" << true;
    QTest::newRow("hostname") << "vpn.example" << 51820 << "wg0" << true;
    QTest::newRow("rule text as the address") << "1.2.3.4 accept" << 51820 << "wg0" << true;
    QTest::newRow("no port") << "198.51.100.7" << 0 << "wg0" << true;
    // The address is valid by itself and passes in the dual stack rows of tableIsValid. It is
    // refused here because a table that drops IPv6 would also drop the tunnel's own packets to
    // that endpoint.
    QTest::newRow("IPv6 endpoint without IPv6") << "2001:db8::7" << 51820 << "wg0" << false;
}

void KillSwitchRulesTest::refusesValues() {
    QFETCH(QString, endpoint);
    QFETCH(int, port);
    QFETCH(QString, interfaceName);
    QFETCH(bool, ipv6);
    // The port column is an int, and braces do not allow narrowing to quint16 without the cast.
    // The throw is expected from text(), so bad values are stopped before nft would see them, and
    // the test needs no root.
    const KillSwitchRules rules{endpoint, quint16(port), interfaceName, true, ipv6};
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, rules.text());
}

void KillSwitchRulesTest::nftRefusesBrokenText() {
    // The check itself can fail: a table with a broken rule is refused.
    if (::geteuid() != 0) QSKIP("nft checks a table only with CAP_NET_ADMIN");
    if (QStandardPaths::findExecutable(QStringLiteral("nft")).isEmpty()) QSKIP("nftables is not installed");
    QString text = KillSwitchRules{QStringLiteral("198.51.100.7"), 51820, QStringLiteral("wg0")}.text();
    // This relies on the exact wording of the outbound flow rule. Were it spelled otherwise,
    // nothing would be replaced, nft would accept the table and the test would fail.
    text.replace(QStringLiteral("udp dport 51820"), QStringLiteral("udp dport seventy"));
    QVERIFY(nftCheck(text).exitCode != 0);
}

void KillSwitchRulesTest::resolvesEndpoint_data() {
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QStringList>("addresses"); // empty: refused
    QTest::addColumn<int>("port");
    QTest::newRow("IPv4") << "198.51.100.7:51820" << QStringList{"198.51.100.7"} << 51820;
    QTest::newRow("IPv6 in brackets") << "[2001:db8:0::7]:443" << QStringList{"2001:db8::7"} << 443;
    // Which loopback address the lookup yields depends on the machine, so either one is accepted.
    QTest::newRow("hostname, resolved once") << "localhost:51820" << QStringList{"127.0.0.1", "::1"} << 51820;
    QTest::newRow("no port") << "198.51.100.7" << QStringList() << 0;
    QTest::newRow("port 0") << "198.51.100.7:0" << QStringList() << 0;
    // 70000 does not fit in 16 bits; cut down to them it would pass as port 4464, so the range has
    // to be checked before the conversion.
    QTest::newRow("port too large") << "198.51.100.7:70000" << QStringList() << 0;
    // A cut at the last colon would give 2001:db8::7 and 51820, but an IPv6 address must stand in
    // brackets to be told apart from its port.
    QTest::newRow("IPv6 without brackets") << "2001:db8::7:51820" << QStringList() << 0;
    QTest::newRow("unresolvable") << "no-such-host.invalid:51820" << QStringList() << 0;
}

void KillSwitchRulesTest::resolvesEndpoint() {
    QFETCH(QString, endpoint);
    QFETCH(QStringList, addresses);
    QFETCH(int, port);
    if (addresses.isEmpty()) {
        // A refused endpoint is a std::runtime_error, while the rule builder throws
        // std::invalid_argument, which does not derive from it. Code that handles both needs
        // std::exception.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, KillSwitch::resolveEndpoint(endpoint));
        return;
    }
    const auto [address, resolvedPort] = KillSwitch::resolveEndpoint(endpoint);
    QVERIFY2(addresses.contains(address), qPrintable(address));
    QCOMPARE(int(resolvedPort), port);
}

void KillSwitchRulesTest::fullTunnel_data() {
    QTest::addColumn<QString>("allowedIps");
    QTest::addColumn<bool>("full");
    QTest::newRow("both defaults") << "0.0.0.0/0, ::/0" << true;
    QTest::newRow("both defaults among others") << "10.8.0.0/24,0.0.0.0/0,::/0" << true;
    QTest::newRow("IPv4 only") << "0.0.0.0/0" << false;
    QTest::newRow("the pool only") << "10.232.5.0/24" << false;
    QTest::newRow("halves") << "0.0.0.0/1, 128.0.0.0/1, ::/1, 8000::/1" << true;
    QTest::newRow("overlapping pieces")
        << "0.0.0.0/2, 0.0.0.0/1, 64.0.0.0/2, 128.0.0.0/1, ::/0, ::/1" << true;
    QTest::newRow("host bits ignored") << "128.9.9.9/1, 0.0.0.0/1, 8000::1/1, ::/1" << true;
    QTest::newRow("one /24 missing") << allIpv4ButOne24() + ", ::/0" << false;
    QTest::newRow("that /24 given back") << allIpv4ButOne24() + ", 10.1.2.0/24, ::/0" << true;
    QTest::newRow("the upper IPv6 half missing") << "0.0.0.0/0, ::/1" << false;
    // A malformed prefix does not make parse() throw; it leaves IPv6 uncovered, so the tunnel is
    // not taken for a full one.
    QTest::newRow("not a prefix") << "0.0.0.0/0, ::/0x" << false;
}

void KillSwitchRulesTest::fullTunnel() {
    QFETCH(QString, allowedIps);
    QFETCH(bool, full);
    const QString text =
        QStringLiteral("[Interface]\nPrivateKey = k\n[Peer]\nPublicKey = p\nAllowedIPs = %1\n"
                       "Endpoint = 198.51.100.7:51820\n")
            .arg(allowedIps);
    QCOMPARE(TunnelConfig::parse(text).carriesAllTraffic(), full);
}

// wg-quick gets the address the table was built for: the endpoint line of the first peer becomes
// numeric, and nothing else in the text changes.
void KillSwitchRulesTest::pinsEndpoint_data() {
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QStringList>("pinned");
    QTest::newRow("hostname") << "localhost:51820" << QStringList{"127.0.0.1:51820", "[::1]:51820"};
    QTest::newRow("IPv4 as it is") << "198.51.100.7:51820" << QStringList{"198.51.100.7:51820"};
    QTest::newRow("IPv6 canonical") << "[2001:DB8:0::7]:4500" << QStringList{"[2001:db8::7]:4500"};
}

void KillSwitchRulesTest::pinsEndpoint() {
    QFETCH(QString, endpoint);
    QFETCH(QStringList, pinned);
    // The endpoint stands in three places: commented out at index 2, in the first peer at index 6
    // and in the second peer at index 11. The first peer's line is in lower case, without spaces
    // and with a trailing comment, to show that such a spelling is still recognised.
    const QString text =
        QStringLiteral("[Interface]\nPrivateKey = k\n# Endpoint = %1\n\n[Peer]\nPublicKey = p\n"
                       "endpoint=%1 # the server\nAllowedIPs = 0.0.0.0/0, ::/0\n\n[Peer]\n"
                       "PublicKey = q\nEndpoint = %1\n")
            .arg(endpoint);
    const QStringList before = text.split('\n');
    const QStringList after = EndpointPin::pin(text).split('\n');
    // Equal sizes come first because the loop below indexes both lists with the same numbers.
    QCOMPARE(after.size(), before.size());
    const int line = 6;
    QVERIFY2(after.at(line).startsWith(QLatin1String("Endpoint = ")), qPrintable(after.at(line)));
    // Everything after the first equals sign has to match, so the trailing comment must be gone
    // from the pinned line.
    QVERIFY2(pinned.contains(after.at(line).section('=', 1).trimmed()), qPrintable(after.at(line)));
    for (int i = 0; i < before.size(); ++i)
        if (i != line) QCOMPARE(after.at(i), before.at(i));
}

// nftables is only recommended: without nft a full tunnel with the switch on is refused with the
// reason (so it never comes up unguarded), while the switch off leaves the tunnel to run.
void KillSwitchRulesTest::withoutNftTheSwitchRefuses_data() {
    QTest::addColumn<bool>("switchOn");
    QTest::addColumn<bool>("refused");
    QTest::newRow("switch on") << true << true;
    QTest::newRow("switch off") << false << false;
}

void KillSwitchRulesTest::withoutNftTheSwitchRefuses() {
    QFETCH(bool, switchOn);
    QFETCH(bool, refused);
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    // The last argument names an nft that does not exist in the fresh directory, so the result is
    // the same on machines that have nftables.
    KillSwitch killSwitch(runtime.path(), QStringLiteral("pelmora0"),
                          runtime.filePath(QStringLiteral("kept")),
                          runtime.filePath(QStringLiteral("no-such-nft")));
    killSwitch.configure({switchOn, true, true, true}, std::nullopt);
    const TunnelConfig config = TunnelConfig::parse(
        QStringLiteral("[Interface]\nPrivateKey = k\n[Peer]\nPublicKey = p\nAllowedIPs = 0.0.0.0/0, ::/0\n"
                       "Endpoint = 198.51.100.7:51820\n"));
    QString reason;
    try {
        killSwitch.beforeUp(config);
    } catch (const std::exception& failure) {
        reason = QString::fromUtf8(failure.what());
    }
    // An empty reason means beforeUp() did not throw. Comparing the whole text also makes an
    // exception for another cause fail the test, in both rows.
    QCOMPARE(reason, refused ? QString::fromLatin1(KillSwitch::missingNftablesText) : QString());
    QVERIFY(!killSwitch.active());
    // Stopping must be harmless when no table was ever set up, both after a refusal and with the
    // switch off.
    killSwitch.afterStop();
    QVERIFY(!killSwitch.active());
}

QTEST_GUILESS_MAIN(KillSwitchRulesTest)
#include "tst_kill_switch_rules.moc"
