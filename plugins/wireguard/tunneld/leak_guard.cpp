/*
 * Puts the leak guard's nftables table and the resolver's setting in place around a tunnel's life.
 * beforeUp() derives the rules from the configuration and loads them, afterUp() sets the DNS
 * servers, and afterDown(), or recover() without a tunnel, undoes both through lift().
 * m_tablePresent is emptied before each change and filled again only when nft succeeds, so after a
 * failure the next question goes to nft itself.
 */
#include "leak_guard.h"

#include "kill_switch.h"
#include "leak_guard_rules.h"
#include "tunnel_log.h"

#include <QProcess>
#include <QStandardPaths>

#include <stdexcept>

LeakGuard::LeakGuard(QString interfaceName, ResolverSetter& resolver, QString nftProgram)
    : m_interfaceName(std::move(interfaceName))
    , m_resolver(resolver)
    , m_nft(nftProgram.isEmpty()
                ? QStandardPaths::findExecutable(
                      QStringLiteral("nft"), {"/usr/local/sbin", "/usr/sbin", "/sbin", "/usr/bin", "/bin"})
                : std::move(nftProgram)) {}

// Empty input runs "nft list table", whose exit code tells whether the table exists; other input
// is a ruleset for "nft -f -". Blocks for up to ten seconds.
bool LeakGuard::nft(const QString& input) const {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(m_nft, input.isEmpty() ? QStringList{QStringLiteral("list"), QStringLiteral("table"),
                                                       QLatin1String(LeakGuardRules::family),
                                                       QLatin1String(LeakGuardRules::table)}
                                         : QStringList{QStringLiteral("-f"), QStringLiteral("-")});
    process.write(input.toUtf8());
    // nft reads its ruleset to the end of input, so it would wait without this.
    process.closeWriteChannel();
    if (!process.waitForFinished(10000)) {
        process.kill();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool LeakGuard::tablePresent() {
    // Only this service puts the table: what it last saw or did holds until it does more.
    if (!m_tablePresent) m_tablePresent = !m_nft.isEmpty() && nft({});
    return *m_tablePresent;
}

void LeakGuard::beforeUp(const TunnelConfig& config) {
    LeakGuardRules rules;
    rules.interfaceName = m_interfaceName;
    // Only a tunnel for all of IPv4 makes the rest a leak; a split one leaves the uplink as it is.
    rules.dns = config.carriesAllIpv4() && !config.dns.isEmpty();
    // All of IPv4 without all of IPv6, plus a DNS entry, sets both flags; all of both leaves only
    // dns.
    rules.ipv6 = config.carriesAllIpv4() && !config.carriesAllIpv6();
    // Nothing to guard also means that a table left by an earlier tunnel has to go.
    if (!rules.needed()) {
        lift();
        return;
    }
    if (m_nft.isEmpty()) {
        qCWarning(lcTunnel) << "without nftables DNS and IPv6 may go round the tunnel";
        return;
    }
    // The rules are built from the endpoint's address, so it is looked up before the table goes
    // in.
    const auto [address, port] = KillSwitch::resolveEndpoint(config.peerEndpoint);
    rules.endpointAddress = address;
    rules.endpointPort = port;
    m_tablePresent.reset();
    if (!nft(rules.text())) throw std::runtime_error("the leak guard's table could not be put in place");
    m_tablePresent = true;
    qCInfo(lcTunnel).noquote() << "leak guard" << LeakGuardRules::tableName()
                               << "in place:" << (rules.dns ? "DNS only through the tunnel" : "")
                               << (rules.ipv6 ? "IPv6 blocked" : "");
}

void LeakGuard::afterUp(const TunnelConfig& config) {
    if (!config.dns.isEmpty()) m_resolver.set(config.dns);
}

void LeakGuard::afterDown() {
    lift();
}

void LeakGuard::recover(bool tunnelPresent) {
    if (!tunnelPresent) lift();
}

void LeakGuard::lift() {
    // A resolver that cannot be restored must not keep the table from being removed.
    try {
        m_resolver.restore();
    } catch (const std::exception&) {
        // Logged by the resolver; its note stays for the next try.
    }
    if (tablePresent()) {
        m_tablePresent.reset();
        if (nft(LeakGuardRules::deleteText())) {
            m_tablePresent = false;
            qCInfo(lcTunnel).noquote() << "leak guard lifted";
        } else {
            qCWarning(lcTunnel) << "the leak guard's table could not be removed";
        }
    }
}
