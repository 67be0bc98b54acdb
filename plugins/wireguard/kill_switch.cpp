/*
 * Drives nftables by feeding it rule text, so that traffic outside the tunnel is blocked while the
 * table is in place. The table is tracked by a marker file that other processes can read, by
 * m_present and m_rules for this run, and by the record at m_keptPath for later starts. put() and
 * remove() bring these into line after nft has done its part. restoreKept() and recover() belong
 * before configure(), whose first call decides what becomes of a table found at start-up;
 * beforeUp() does nothing until configure() has stored the flags.
 */
#include "kill_switch.h"

#include "kept_table.h"
#include "kill_switch_rules.h"
#include "tunnel_log.h"
#include "tunnel_paths.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <stdexcept>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

namespace {

// The folder list replaces the PATH of the process. An empty result means not found, which
// nftInstalled() reports as missing.
QString nftPath() {
    return QStandardPaths::findExecutable(QStringLiteral("nft"),
                                          {"/usr/local/sbin", "/usr/sbin", "/sbin", "/usr/bin", "/bin"});
}

// Without IPv6 on this machine every IPv6 packet outside the tunnel is dropped.
bool ipv6Enabled() {
    // The file is absent when the kernel has no IPv6, so a failed open counts as disabled, like
    // any content other than 0.
    QFile disabled(QStringLiteral("/proc/sys/net/ipv6/conf/all/disable_ipv6"));
    return disabled.open(QIODevice::ReadOnly) && disabled.readAll().trimmed() == "0";
}

} // namespace

KillSwitch::KillSwitch(QString runtimeDir, QString interfaceName, QString keptPath, QString nftProgram)
    : m_runtimeDir(std::move(runtimeDir))
    , m_interfaceName(std::move(interfaceName))
    , m_keptPath(std::move(keptPath))
    , m_nft(nftProgram.isEmpty() ? nftPath() : std::move(nftProgram)) {}

std::pair<QString, quint16> KillSwitch::resolveEndpoint(const QString& endpoint) {
    QString host;
    QString port;
    if (endpoint.startsWith(QLatin1Char('['))) {
        // For "[2001:db8::1]:51820" the "]:" is at 12, so the host is the 11 characters from 1 and
        // the port starts at 14.
        const qsizetype close = endpoint.indexOf(QStringLiteral("]:"));
        if (close < 0) throw std::runtime_error("the endpoint has no port");
        host = endpoint.mid(1, close - 1);
        port = endpoint.mid(close + 2);
    } else {
        const qsizetype colon = endpoint.lastIndexOf(QLatin1Char(':'));
        // A missing colon or an empty host is refused here. So is a bare IPv6 address: its first
        // and last colons differ, and "2001:db8::1:51820" does not tell where the address ends.
        if (colon <= 0 || endpoint.indexOf(QLatin1Char(':')) != colon)
            throw std::runtime_error("the endpoint is not host:port");
        host = endpoint.left(colon);
        port = endpoint.mid(colon + 1);
    }
    bool numeric = false;
    const uint number = port.toUInt(&numeric);
    // The upper bound keeps the cast to quint16 below from cutting the number.
    if (!numeric || number == 0 || number > 65535)
        throw std::runtime_error("the endpoint's port is not valid");
    addrinfo hints{};
    // Either family will do. The first result is taken, because the table names a single address;
    // asking for datagram sockets avoids repeats of one address per socket type.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.toUtf8().constData(), nullptr, &hints, &found) != 0 || !found)
        throw std::runtime_error("the endpoint's host cannot be resolved");
    char text[INET6_ADDRSTRLEN] = {};
    // Points into the list getaddrinfo() allocated, so the text has to be made before
    // freeaddrinfo().
    const void* address =
        found->ai_family == AF_INET6
            ? static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(found->ai_addr)->sin6_addr)
            : static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr);
    ::inet_ntop(found->ai_family, address, text, sizeof text);
    ::freeaddrinfo(found);
    return {QString::fromLatin1(text), quint16(number)};
}

bool KillSwitch::nftInstalled() const {
    return !m_nft.isEmpty() && QFileInfo(m_nft).isExecutable();
}

bool KillSwitch::nft(const QStringList& arguments, const QString& input) const {
    // Without nft there is no table to list, put or take out.
    if (!nftInstalled()) return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(m_nft, arguments);
    if (!input.isEmpty()) process.write(input.toUtf8());
    // With "-f -" nft reads until end of input; left open, the channel would keep it waiting until
    // the timeout.
    process.closeWriteChannel();
    // An nft still running after 10 seconds is killed and counts as failed.
    const bool finished = process.waitForFinished(10000);
    if (!finished) process.kill();
    const bool ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    const QString output = QString::fromUtf8(process.readAll()).trimmed();
    // A failing "list" is the ordinary answer for a table that is not there, so it is not logged.
    if (!ok && arguments.first() != QLatin1String("list"))
        qCWarning(lcTunnel).noquote() << "nft" << arguments.join(QLatin1Char(' ')) << "failed:" << output;
    return ok;
}

bool KillSwitch::mayBePresent() const {
    // The marker is asked before nft because it costs no process.
    return m_present ? *m_present : active() || tablePresent();
}

// False also covers a missing nft and a listing that failed or timed out.
bool KillSwitch::tablePresent() const {
    return nft({QStringLiteral("list"), QStringLiteral("table"), QLatin1String(KillSwitchRules::family),
                QLatin1String(KillSwitchRules::table)});
}

bool KillSwitch::active() const {
    // Reads the marker, not nft, so after start-up the answer is only right once restoreKept() or
    // recover() has brought the marker up to date.
    return QFile::exists(TunnelPaths::killSwitchMarkerPath(m_runtimeDir));
}

void KillSwitch::setMarker(bool present) const {
    const QString path = TunnelPaths::killSwitchMarkerPath(m_runtimeDir);
    if (!present) {
        QFile::remove(path);
        return;
    }
    QFile marker(path);
    // Readable by everyone, so the app and the CLI see the blocking state without privileges.
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        marker.write(KillSwitchRules::tableName().toUtf8()) < 0 ||
        !marker.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                               QFileDevice::ReadOther))
        qCWarning(lcTunnel).noquote() << "cannot write" << path;
}

std::optional<KillSwitchRules> KillSwitch::keptRules() const {
    return m_keptPath.isEmpty() ? std::nullopt : KeptTable::read(m_keptPath);
}

std::optional<KillSwitch::Flags> KillSwitch::keptFlags() const {
    const std::optional<KillSwitchRules> kept = keptRules();
    if (!kept) return std::nullopt;
    // keep() writes a record only while the switch is on and persistent, so those flags follow
    // from its existence; the local network choice is the one read from it.
    return Flags{true, true, kept->allowLocalNetworks, true};
}

bool KillSwitch::restoreKept() {
    if (m_keptPath.isEmpty()) return true;
    std::optional<KillSwitchRules> kept = KeptTable::read(m_keptPath);
    if (!kept) return true;
    // A table for another interface would block this tunnel's own traffic. It is skipped without
    // counting as a failure.
    if (kept->interfaceName != m_interfaceName) {
        qCWarning(lcTunnel).noquote()
            << "the kept kill-switch table is for" << kept->interfaceName << "- not restored";
        return true;
    }
    // The record may come from a time when the machine's IPv6 setting was different, so it is
    // looked up afresh.
    kept->ipv6 = ipv6Enabled();
    if (tablePresent()) {
        // Put back already (by the restore step alone); this run keeps the record up to date.
        setMarker(true);
        m_present = true;
        // Lets a later keep() write the record again although this run did not put the table in.
        m_rules = kept;
        return true;
    }
    // put() throws for a missing or failing nft, and the rules' text() for values it refuses; both
    // become a false answer here.
    try {
        put(*kept);
    } catch (const std::exception& failure) {
        qCWarning(lcTunnel).noquote()
            << "the kept kill-switch table could not be restored:" << failure.what();
        return false;
    }
    qCInfo(lcTunnel).noquote() << "restored the kept kill-switch table for" << kept->endpointAddress
                               << kept->endpointPort << "- traffic outside the tunnel stays blocked";
    return true;
}

void KillSwitch::recover() {
    const bool present = tablePresent();
    m_present = present;
    // Corrects the marker both ways: a stale one goes, a lost one is written again. The first
    // configure() relies on it through active().
    setMarker(present);
    if (present)
        qCInfo(lcTunnel).noquote() << "found the kill-switch table" << KillSwitchRules::tableName()
                                   << "- keeping it until the app says whether a tunnel is wanted";
}

void KillSwitch::configure(Flags flags, const std::optional<TunnelConfig>& current) {
    // Has to be taken before the flags are stored, since stored flags are what marks a later call.
    const bool first = !m_flags;
    m_flags = flags;
    if (first && active()) {
        if (flags.enabled && flags.tunnelWanted) {
            qCInfo(lcTunnel).noquote() << "kept the kill-switch table found at start-up: a tunnel is wanted";
        } else {
            remove(
                QStringLiteral("removed the kill-switch table found at start-up: the user is disconnected"));
            return;
        }
    }
    if (!flags.enabled) {
        if (mayBePresent()) remove(QStringLiteral("removed the kill-switch table: the switch is off"));
        return;
    }
    // Applying again brings a changed local network setting into the live table. Without a full
    // tunnel the table stays as it is and just the record follows the flags.
    if (current && current->carriesAllTraffic())
        apply(*current);
    else
        keep();
}

void KillSwitch::beforeUp(const TunnelConfig& config) {
    if (!m_flags) return;
    if (m_flags->enabled && config.carriesAllTraffic()) {
        apply(config);
    } else if (active()) {
        // A split tunnel leaves some traffic outside on purpose, and a table from an earlier full
        // tunnel would drop it.
        remove(m_flags->enabled
                   ? QStringLiteral("removed the kill-switch table: the tunnel does not carry all traffic")
                   : QStringLiteral("removed the kill-switch table: the switch is off"));
    }
}

void KillSwitch::afterStop() {
    if (mayBePresent()) remove(QStringLiteral("removed the kill-switch table: disconnected"));
}

void KillSwitch::apply(const TunnelConfig& config) {
    KillSwitchRules rules;
    // Resolving comes before anything is changed, so a failure here leaves an older table as it
    // was. Callers must have m_flags set, as it is read below.
    const auto [address, port] = resolveEndpoint(config.peerEndpoint);
    rules.endpointAddress = address;
    rules.endpointPort = port;
    rules.interfaceName = m_interfaceName;
    rules.allowLocalNetworks = m_flags->allowLocalNetworks;
    rules.ipv6 = ipv6Enabled();
    put(rules);
    qCInfo(lcTunnel).noquote() << "kill-switch table" << KillSwitchRules::tableName() << "in place for"
                               << address << port;
}

void KillSwitch::put(const KillSwitchRules& rules) {
    // A colon occurs only in the IPv6 form of a numeric address.
    if (rules.endpointAddress.contains(QLatin1Char(':')) && !rules.ipv6)
        throw std::runtime_error("the endpoint is IPv6 but this machine has no IPv6");
    // Tested apart from the nft() call, which would answer a plain false, so that the user gets
    // the reason.
    if (!nftInstalled()) throw std::runtime_error(missingNftablesText);
    if (!nft({QStringLiteral("-f"), QStringLiteral("-")}, rules.text()))
        throw std::runtime_error("the kill-switch table could not be put in place");
    // The marker and m_rules must be set before keep(), which writes nothing unless both are
    // there.
    setMarker(true);
    m_present = true;
    m_rules = rules;
    keep();
}

void KillSwitch::keep() {
    // Until the flags are known (a start that restored the table), the record stays as it is.
    if (m_keptPath.isEmpty() || !m_flags) return;
    // Drops the record alone; a table in place is not touched here.
    if (!m_flags->persistent || !m_flags->enabled) {
        KeptTable::remove(m_keptPath);
        return;
    }
    // A table found at start-up without a record of this run's is recorded at its next put.
    if (!m_rules || !active()) return;
    // Works on a copy, because m_rules describes the table as it was put in, while the record
    // takes the current flag.
    KillSwitchRules rules = *m_rules;
    rules.allowLocalNetworks = m_flags->allowLocalNetworks;
    if (!KeptTable::write(m_keptPath, rules))
        qCWarning(lcTunnel).noquote() << "cannot keep the kill-switch table in" << m_keptPath;
}

void KillSwitch::remove(const QString& why) {
    // Deleting a missing table fails, hence the look first. When the delete itself fails, the
    // marker, m_present and the record stay, so they still report the table and a later call tries
    // again.
    if (tablePresent() && !nft({QStringLiteral("-f"), QStringLiteral("-")}, KillSwitchRules::deleteText())) {
        qCWarning(lcTunnel) << "the kill-switch table could not be removed";
        return;
    }
    setMarker(false);
    m_present = false;
    m_rules.reset();
    // A record left behind would bring the lifted table back at the next start.
    KeptTable::remove(m_keptPath);
    qCInfo(lcTunnel).noquote() << why;
}
