// The leak guard's table and the kill switch's DNS rules: each variant checked by nft itself (in
// a network namespace of its own), and where the DNS drops stand among the accepts.
#include "kill_switch_rules.h"
#include "leak_guard_rules.h"
#include "tunnel_config.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

namespace {

// An empty result means nft accepted the table. Otherwise the result is nft's messages followed by
// the table, so that comparing with QString() prints both when a test fails.
QString nftVerdict(const QString& text) {
    QProcess nft;
    // readAll() reads standard output alone; merging the channels is what brings nft's error
    // messages into the result.
    nft.setProcessChannelMode(QProcess::MergedChannels);
    nft.start(QStringLiteral("unshare"), {QStringLiteral("--net"), QStringLiteral("nft"),
                                          QStringLiteral("-c"), QStringLiteral("-f"), QStringLiteral("-")});
    nft.write(text.toUtf8());
    // nft reads the table from standard input until it ends. Without this it would go on waiting
    // for input and the time limit below would be reached.
    nft.closeWriteChannel();
    // The limit is ten seconds. A process that could not be started or that crashed ends up here
    // too, not just one that is still running.
    if (!nft.waitForFinished(10000) || nft.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("nft hung");
    return nft.exitCode() == 0 ? QString() : QString::fromUtf8(nft.readAll()) + text;
}

// The answer is returned rather than skipped on here, because QSKIP leaves only the function it
// stands in and has to be used in the test itself.
bool nftUsable() {
    return ::geteuid() == 0 && !QStandardPaths::findExecutable(QStringLiteral("nft")).isEmpty();
}

} // namespace

// The table tests compare the text first and ask nft last, so an ordinary user still gets the
// checks of content and order and misses only nft's verdict.
class LeakGuardRulesTest : public QObject {
    Q_OBJECT
private slots:
    void guardTable_data();
    void guardTable();
    void refusesValues();
    void killSwitchShutsLocalDns_data();
    void killSwitchShutsLocalDns();
    void configFamiliesAndDns_data();
    void configFamiliesAndDns();
};

void LeakGuardRulesTest::guardTable_data() {
    QTest::addColumn<bool>("dns");
    QTest::addColumn<bool>("ipv6");
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    const QString dnsDrop = QStringLiteral("meta l4proto { tcp, udp } th dport { 53, 853 } drop");
    const QString v6Drop = QStringLiteral("meta nfproto ipv6 drop");
    // This accept belongs with the IPv6 drop: without it, link-local, unique local and link
    // multicast traffic would be dropped along with the rest of IPv6.
    const QString v6Local = QStringLiteral("ip6 daddr { fe80::/10, fc00::/7, ff02::/16 } accept");
    QTest::newRow("DNS and IPv6") << true << true << "198.51.100.7"
                                  << QStringList{dnsDrop, v6Local, v6Drop,
                                                 "ip daddr 198.51.100.7 udp dport 53 accept"}
                                  << QStringList{};
    // The endpoint goes in as 2001:db8:0::7 and is expected back as 2001:db8::7. Its family is
    // independent of the IPv6 flag, which is off here, so the IPv6 drop must be missing.
    QTest::newRow("DNS only, IPv6 endpoint")
        << true << false << "2001:db8:0::7"
        << QStringList{dnsDrop, "ip6 daddr 2001:db8::7 udp dport 53 accept"} << QStringList{v6Drop};
    QTest::newRow("IPv6 only") << false << true << "198.51.100.7" << QStringList{v6Local, v6Drop}
                               << QStringList{dnsDrop};
}

void LeakGuardRulesTest::guardTable() {
    QFETCH(bool, dns);
    QFETCH(bool, ipv6);
    QFETCH(QString, endpoint);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    // The endpoint on a DNS port: its flow must still pass before the DNS drop.
    const LeakGuardRules rules{QStringLiteral("pel.tun-0"), endpoint, 53, dns, ipv6};
    QVERIFY(rules.needed());
    const QString text = rules.text();
    for (const QString& line : present)
        QVERIFY2(text.contains(line), qPrintable(line + QLatin1Char('\n') + text));
    for (const QString& line : absent)
        QVERIFY2(!text.contains(line), qPrintable(line));
    // Loopback, the tunnel and the endpoint come before any drop.
    const qsizetype firstDrop = text.indexOf(QStringLiteral(" drop"));
    // Within a chain the first accept or drop that matches ends the evaluation, so the position in
    // the text is the order in which packets meet the rules.
    QVERIFY(text.indexOf(QStringLiteral("oifname \"pel.tun-0\" accept")) < firstDrop);
    QVERIFY(text.indexOf(QStringLiteral("udp dport 53 accept")) < firstDrop);
    // The guard lets through what it does not name, unlike the kill switch, whose chains drop by
    // default.
    QVERIFY(text.contains(QStringLiteral("policy accept;")));
    if (!nftUsable()) QSKIP("nft checks a table only as root with nftables installed");
    QCOMPARE(nftVerdict(text), QString());
}

void LeakGuardRulesTest::refusesValues() {
    for (const LeakGuardRules& rules :
         {LeakGuardRules{QStringLiteral("bad name!"), QStringLiteral("198.51.100.7"), 51820, true, true},
          LeakGuardRules{QStringLiteral("pel0"), QStringLiteral("exit.example"), 51820, true, true},
          LeakGuardRules{QStringLiteral("pel0"), QStringLiteral("198.51.100.7"), 0, true, true}})
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, rules.text());
    // With both protections off there is nothing to guard, and needed() says so even though the
    // other values are valid. The outer parentheses keep the commas inside the braces from
    // splitting the macro's argument.
    QVERIFY(!(LeakGuardRules{QStringLiteral("pel0"), QStringLiteral("198.51.100.7"), 51820, false, false}
                  .needed()));
}

void LeakGuardRulesTest::killSwitchShutsLocalDns_data() {
    QTest::addColumn<bool>("local");
    QTest::newRow("local networks allowed") << true;
    QTest::newRow("local networks blocked") << false;
}

void LeakGuardRulesTest::killSwitchShutsLocalDns() {
    QFETCH(bool, local);
    const KillSwitchRules rules{QStringLiteral("198.51.100.7"), 51820, QStringLiteral("pel0"), local, true};
    const QString text = rules.text();
    // Cutting at the output chain works because the input chain is written before it: the text
    // from there on is outbound, the text before it inbound.
    const QString output = text.mid(text.indexOf(QStringLiteral("chain output")));
    const QString input = text.left(text.indexOf(QStringLiteral("chain output")));
    // Each direction shuts DNS after the tunnel's accept and before the local networks'.
    for (const auto& [chain, port] :
         {std::pair{output, QStringLiteral("dport")}, std::pair{input, QStringLiteral("sport")}}) {
        // Queries go out to port 53 or 853 and answers come back from it, hence dport in one chain
        // and sport in the other. A missing drop gives -1, which is never greater than the
        // position it is compared with, so that fails as well.
        const qsizetype drop = chain.indexOf(QStringLiteral("th %1 { 53, 853 } drop").arg(port));
        QVERIFY2(drop > chain.indexOf(QStringLiteral("\"pel0\" accept")), qPrintable(chain));
        const qsizetype localAccept = chain.indexOf(QStringLiteral("192.168.0.0/16"));
        QVERIFY(local ? localAccept > drop : localAccept < 0);
    }
    // mDNS is multicast on the link, allowed with the local networks.
    QCOMPARE(text.contains(QStringLiteral("224.0.0.0/24")), local);
    if (!nftUsable()) QSKIP("nft checks a table only as root with nftables installed");
    QCOMPARE(nftVerdict(text), QString());
}

void LeakGuardRulesTest::configFamiliesAndDns_data() {
    QTest::addColumn<QString>("allowed");
    QTest::addColumn<bool>("v4");
    QTest::addColumn<bool>("v6");
    QTest::newRow("both") << "0.0.0.0/0, ::/0" << true << true;
    // The two halves together make up all of IPv4, so a family counts as carried without a literal
    // /0.
    QTest::newRow("IPv4 only, split in halves") << "0.0.0.0/1, 128.0.0.0/1" << true << false;
    QTest::newRow("IPv6 only") << "::/0" << false << true;
    QTest::newRow("a pool") << "10.8.0.0/24, fd00::/64" << false << false;
}

void LeakGuardRulesTest::configFamiliesAndDns() {
    QFETCH(QString, allowed);
    QFETCH(bool, v4);
    QFETCH(bool, v6);
    // The active DNS line mixes a server with a search domain, and the commented one must neither
    // be read as a setting nor be removed.
    const QString text =
        QStringLiteral("[Interface]\nPrivateKey = k\nAddress = 10.8.0.2/32\nDNS = 10.8.0.1, "
                       "lab.test\n# DNS = 9.9.9.9\n\n[Peer]\nPublicKey = p\nAllowedIPs = %1\n")
            .arg(allowed);
    const TunnelConfig config = TunnelConfig::parse(text);
    QCOMPARE(config.carriesAllIpv4(), v4);
    QCOMPARE(config.carriesAllIpv6(), v6);
    QCOMPARE(config.dns, (QStringList{"10.8.0.1", "lab.test"}));
    // wg-quick gets the text without its DNS line, and nothing else changes.
    const QString without = TunnelConfig::withoutDns(text);
    QVERIFY(!TunnelConfig::parse(without).hasDns);
    // One line fewer means the DNS line goes together with its line break instead of leaving an
    // empty line behind.
    QCOMPARE(without.split(QLatin1Char('\n')).size(), text.split(QLatin1Char('\n')).size() - 1);
    QVERIFY(without.contains(QStringLiteral("# DNS = 9.9.9.9")));
    QCOMPARE(TunnelConfig::parse(without).allowedIps, config.allowedIps);
}

QTEST_GUILESS_MAIN(LeakGuardRulesTest)
#include "tst_leak_guard_rules.moc"
