/*
 * Keeps chosen processes outside a full tunnel by placing them in a cgroup whose traffic an
 * nftables table and ip policy rules send another way. move() proves who owns the process, makes
 * the group, puts the routing in place if a full tunnel needs it, and only then writes the pid.
 * The engine's calls bracket the tunnel: beforeUp() takes the policy rules out, afterUp() puts
 * table and rules back, afterStop() removes both. The flags m_routed, m_rulesOut and m_tableOut
 * carry what is in place between these calls. Refusals travel as PlatformException, except in
 * afterUp() and cleanUp(), which catch them.
 */
#include "split_tunnel.h"

#include "platform/platform_exception.h"
#include "split_tunnel_rules.h"
#include "split_tunnel_texts.h"
#include "tunnel_log.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Searched instead of PATH, so the environment does not decide which nft or ip runs.
const QStringList programFolders{"/usr/local/sbin", "/usr/sbin", "/sbin",
                                 "/usr/local/bin",  "/usr/bin",  "/bin"};

[[noreturn]] void refuse(const char* code, const char* text) {
    throw PlatformException(QString::fromLatin1(code), QString::fromUtf8(text));
}

// A file that cannot be opened reads as empty, so for /proc entries a vanished process shows up as
// missing fields, which callers have to check.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The pid a pidfd stands for in this namespace: -1 once the process has exited, 0 when it lives
// in a namespace this one cannot see, none when the descriptor is not a pidfd.
std::optional<qint64> pidOf(int pidfd) {
    for (const QByteArray& line : readAll(QStringLiteral("/proc/self/fdinfo/%1").arg(pidfd)).split('\n'))
        if (line.startsWith("Pid:")) {
            bool ok = false;
            // The kernel writes "Pid:", a tab and the number; mid(4) cuts the label and trimmed()
            // the tab.
            const qint64 pid = line.mid(4).trimmed().toLongLong(&ok);
            if (ok) return pid;
        }
    return std::nullopt;
}

// Whether the process of the pidfd still runs (a zombie counts as ended: its pid may come back).
bool running(int pidfd, qint64 pid) {
    // Signal 0 checks without sending; EPERM (a user's process, and the unit grants no CAP_KILL)
    // still means it is there.
    if (::syscall(SYS_pidfd_send_signal, pidfd, 0, nullptr, 0) != 0 && errno != EPERM) return false;
    const QByteArray stat = readAll(QStringLiteral("/proc/%1/stat").arg(pid));
    // The program name stands in parentheses and may itself hold spaces or a ')', so the last one
    // is sought. In "12 (a) b) S 1" the state S is two characters after it.
    const qsizetype close = stat.lastIndexOf(')');
    return close > 0 && stat.size() > close + 2 && stat.at(close + 2) != 'Z' && stat.at(close + 2) != 'X';
}

// The real, effective, saved and file-system uids of a process.
QList<uint> uidsOf(qint64 pid) {
    // Stays empty when the process is gone; move() insists on exactly four entries, so that is
    // refused rather than taken as a match.
    QList<uint> uids;
    for (const QByteArray& line : readAll(QStringLiteral("/proc/%1/status").arg(pid)).split('\n'))
        if (line.startsWith("Uid:"))
            for (const QByteArray& field : line.mid(4).simplified().split(' '))
                uids.append(field.toUInt());
    return uids;
}

// Field 22 of stat: when the process started, which a reused pid does not share.
QByteArray startTimeOf(qint64 pid) {
    const QByteArray stat = readAll(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0) return {};
    // The split begins at field 3, the state, so field 22 has index 22 - 3 = 19. A shorter line
    // gives an empty value.
    return stat.mid(close + 2).split(' ').value(19);
}

QString commandOf(qint64 pid) {
    // Arguments are separated and ended by NUL bytes: "sleep\0" followed by "60\0" becomes "sleep
    // 60". Kernel threads and zombies have no command line, hence the fallback to comm.
    QByteArray line = readAll(QStringLiteral("/proc/%1/cmdline").arg(pid));
    while (line.endsWith('\0'))
        line.chop(1);
    if (line.isEmpty()) return QString::fromUtf8(readAll(QStringLiteral("/proc/%1/comm").arg(pid))).trimmed();
    return QString::fromUtf8(line.replace('\0', ' '));
}

} // namespace

SplitTunnel::SplitTunnel(QString interfaceName, QString group, QString nftProgram, QString ipProgram)
    : m_interfaceName(std::move(interfaceName))
    , m_group(std::move(group))
    , m_nft(nftProgram.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("nft"), programFolders)
                                 : std::move(nftProgram))
    , m_ip(ipProgram.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("ip"), programFolders)
                               : std::move(ipProgram)) {
    // If no own group is found either, m_group stays empty and groupPath() refuses later;
    // construction itself does not fail for it.
    if (m_group.isEmpty()) {
        // Below the service's own group: under systemd the subtree its unit delegates.
        if (const std::optional<QString> own =
                CgroupMount::groupOf(readAll(QStringLiteral("/proc/self/cgroup"))))
            m_group = QDir::cleanPath(*own + QStringLiteral("/pelmora-excluded"));
    }
}

const CgroupMount& SplitTunnel::mount() {
    // Only a successful search is kept; after a failure the next call reads mountinfo again.
    if (!m_mount) m_mount = CgroupMount::find(readAll(QStringLiteral("/proc/self/mountinfo")));
    if (!m_mount) refuse(SplitTunnelTexts::cgroupMissingCode, SplitTunnelTexts::cgroupMissing);
    return *m_mount;
}

QString SplitTunnel::groupPath() {
    if (m_group.isEmpty()) refuse(SplitTunnelTexts::cgroupMissingCode, SplitTunnelTexts::cgroupMissing);
    return m_group;
}

QString SplitTunnel::groupFolder() {
    const QString folder = mount().folderOf(groupPath());
    // An empty folder would turn the appended "/cgroup.procs" into a path at the file system's
    // root.
    if (folder.isEmpty()) refuse(SplitTunnelTexts::groupFailedCode, SplitTunnelTexts::groupFailed);
    return folder;
}

void SplitTunnel::ensureGroup() {
    const QString folder = groupFolder();
    // The kernel puts cgroup.procs into every cgroup v2 folder, so its presence shows a real group
    // and not just a directory of that name.
    if (QFileInfo(folder + QStringLiteral("/cgroup.procs")).exists()) return;
    if (!QDir().mkpath(folder)) {
        qCWarning(lcTunnel).noquote() << "cannot make the excluded group" << folder;
        refuse(SplitTunnelTexts::groupFailedCode, SplitTunnelTexts::groupFailed);
    }
    qCInfo(lcTunnel).noquote() << "made the excluded group" << groupPath();
}

// Works in an order where each refusal before the write leaves the process where it was: identify,
// check the owner, prepare group and routing, then move. The pid is only a number that may be
// reused, so the pidfd is asked again around every step that relies on it.
void SplitTunnel::move(int pidfd, uint callerUid) {
    const std::optional<qint64> pid = pidOf(pidfd);
    if (!pid || *pid == 0) refuse(SplitTunnelTexts::notAProcessCode, SplitTunnelTexts::notAProcess);
    if (*pid < 0 || !running(pidfd, *pid))
        refuse(SplitTunnelTexts::processGoneCode, SplitTunnelTexts::processGone);
    const QList<uint> uids = uidsOf(*pid);
    const QByteArray started = startTimeOf(*pid);
    // Still running after its /proc entry was read: what was read is that process's.
    if (!running(pidfd, *pid) || started.isEmpty())
        refuse(SplitTunnelTexts::processGoneCode, SplitTunnelTexts::processGone);
    // All four must match, so a set-uid program is refused: started by uid 1000 and owned by root
    // it shows 1000, 0, 0, 0.
    if (uids.size() != 4 ||
        std::any_of(uids.cbegin(), uids.cend(), [&](uint uid) { return uid != callerUid; }))
        refuse(SplitTunnelTexts::notOwnerCode, SplitTunnelTexts::notOwner);
    if (m_nft.isEmpty() || !QFileInfo(m_nft).isExecutable())
        refuse(SplitTunnelTexts::nftablesMissingCode, SplitTunnelTexts::nftablesMissing);
    ensureGroup();
    // Before the write, so that under a full tunnel no process joins a group that has no routing
    // yet; if this throws, nothing was moved.
    if (m_fullTunnel && !m_routed) putRouting();
    // cgroup.procs takes only a number; the pidfd brackets the write, so a process that ended
    // meanwhile is noticed rather than its successor moved silently.
    QFile procs(groupFolder() + QStringLiteral("/cgroup.procs"));
    // QFile buffers the number, and the kernel accepts or rejects it only when it is really
    // written, so flush() is part of the check.
    if (!procs.open(QIODevice::WriteOnly) || procs.write(QByteArray::number(*pid)) < 0 || !procs.flush()) {
        procs.close();
        // The write also fails when the process has just ended; this tells that case from a group
        // that will not take it.
        if (!running(pidfd, *pid)) refuse(SplitTunnelTexts::processGoneCode, SplitTunnelTexts::processGone);
        qCWarning(lcTunnel).noquote()
            << "cannot move" << *pid << "into the excluded group:" << procs.errorString();
        refuse(SplitTunnelTexts::groupFailedCode, SplitTunnelTexts::groupFailed);
    }
    procs.close();
    // An unchanged start time confirms that the pid still names the process whose owner was
    // checked.
    if (!running(pidfd, *pid) || startTimeOf(*pid) != started) {
        qCWarning(lcTunnel).noquote() << "process" << *pid << "ended while it was moved outside the VPN";
        refuse(SplitTunnelTexts::processGoneCode, SplitTunnelTexts::processGone);
    }
    qCInfo(lcTunnel).noquote() << "moved" << *pid << "outside the VPN for uid" << callerUid;
}

QList<SplitTunnel::Member> SplitTunnel::members() const {
    QList<Member> found;
    // A local copy, since this method is const and cannot fill the cache; unlike mount(), a
    // missing hierarchy gives an empty list here instead of an exception.
    std::optional<CgroupMount> mount = m_mount;
    if (!mount) mount = CgroupMount::find(readAll(QStringLiteral("/proc/self/mountinfo")));
    if (!mount || m_group.isEmpty()) return found;
    const QString folder = mount->folderOf(m_group);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return found;
    QStringList folders{folder};
    // Processes in groups made below this one count as members too.
    QDirIterator below(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (below.hasNext())
        folders << below.next();
    for (const QString& group : folders)
        for (const QByteArray& line : readAll(group + QStringLiteral("/cgroup.procs")).split('\n')) {
            bool ok = false;
            const qint64 pid = line.trimmed().toLongLong(&ok);
            if (ok) found.append({pid, commandOf(pid)});
        }
    return found;
}

void SplitTunnel::recover(const std::optional<TunnelConfig>& current) {
    if (current && current->carriesAllTraffic()) afterUp(*current);
}

// Resets the tunnel state even when the rules are known to be out, so a caller that wants those
// flags set must set them afterwards, as putRouting() does.
void SplitTunnel::beforeUp() {
    m_fullTunnel = false;
    m_routed = false;
    // Only this service puts the rules: once it has seen none, none is there until it puts one.
    if (m_rulesOut) return;
    // Stays true only if both families could be listed and every deletion worked. If IPv4 is clean
    // but the IPv6 listing fails, m_rulesOut stays false and the next call looks at both again.
    bool listed = true;
    for (const bool v6 : {false, true}) {
        QByteArray listing;
        if (!ip({v6 ? QStringLiteral("-6") : QStringLiteral("-4"), QStringLiteral("rule"),
                 QStringLiteral("show")},
                &listing)) {
            listed = false;
            continue;
        }
        // ip() stands left of the &&, so the remaining rules are still deleted after one deletion
        // has failed.
        for (const int preference : SplitTunnelRules::preferencesOfRule(listing))
            listed = ip(SplitTunnelRules::ruleArguments(v6, false, preference)) && listed;
    }
    m_rulesOut = listed;
}

void SplitTunnel::afterUp(const TunnelConfig& config) {
    m_fullTunnel = config.carriesAllTraffic();
    if (!m_fullTunnel) return;
    // A failure here is logged and goes no further, so the tunnel that just came up is not
    // affected by it.
    try {
        // Nothing to route until a program was moved: the group comes with the first one.
        if (!QFileInfo(groupFolder()).isDir()) return;
        putRouting();
    } catch (const std::exception& failure) {
        qCWarning(lcTunnel).noquote() << "the excluded programs keep the tunnel:" << failure.what();
    }
}

void SplitTunnel::afterStop() {
    // From here move() only places processes in the group; routing follows with the next full
    // tunnel.
    m_fullTunnel = false;
    removeRouting();
}

void SplitTunnel::cleanUp() {
    removeRouting();
    try {
        const QString folder = groupFolder();
        // rmdir works on a cgroup despite the control files in it, but the kernel refuses while
        // processes or subgroups remain.
        if (QFileInfo(folder).isDir() && members().isEmpty() && !QDir().rmdir(folder))
            qCWarning(lcTunnel).noquote() << "cannot remove the excluded group" << folder;
    } catch (const std::exception&) {
        // Without cgroup v2 there is no group to remove.
    }
}

// Loads the table first and adds the policy rules after it; a refusal up to that point leaves
// existing policy rules untouched.
void SplitTunnel::putRouting() {
    SplitTunnelRules rules;
    rules.groupPath = mount().nftPathOf(groupPath());
    rules.level = CgroupMount::level(groupPath());
    rules.interfaceName = m_interfaceName;
    if (rules.groupPath.isEmpty())
        refuse(SplitTunnelTexts::cgroupMissingCode, SplitTunnelTexts::cgroupMissing);
    if (m_nft.isEmpty() || !QFileInfo(m_nft).isExecutable())
        refuse(SplitTunnelTexts::nftablesMissingCode, SplitTunnelTexts::nftablesMissing);
    // Cleared before nft runs, so that even after a failed or interrupted load removeRouting()
    // looks for the table.
    m_tableOut = false;
    if (!nft({QStringLiteral("-f"), QStringLiteral("-")}, rules.text()))
        refuse(SplitTunnelTexts::groupFailedCode, SplitTunnelTexts::groupFailed);
    // Takes out rules from an earlier round so they do not pile up. It also resets the two flags
    // below, which is why they are set after it.
    beforeUp();
    m_fullTunnel = true;
    m_routed = true;
    // Cleared before the first rule is added, so a half-finished set is still looked for and
    // removed.
    m_rulesOut = false;
    for (const bool v6 : {false, true}) {
        QByteArray listing;
        // Listed per family, because the new rule's preference is worked out from the rules
        // already there. A family that fails is logged and the other still gets its rule.
        ip({v6 ? QStringLiteral("-6") : QStringLiteral("-4"), QStringLiteral("rule"), QStringLiteral("show")},
           &listing);
        if (!ip(SplitTunnelRules::ruleArguments(v6, true, SplitTunnelRules::preferenceAhead(listing))))
            qCWarning(lcTunnel).noquote() << "no policy rule for excluded programs over IPv" << (v6 ? 6 : 4);
    }
    qCInfo(lcTunnel).noquote() << "excluded programs of" << groupPath() << "leave by the main table";
}

void SplitTunnel::removeRouting() {
    beforeUp();
    if (m_tableOut) return;
    // A failed listing is taken to mean there is no table, and the deletion is skipped; otherwise
    // the flag holds whether the deletion worked, so a failed one is tried again next time.
    m_tableOut = !nft({QStringLiteral("list"), QStringLiteral("table"),
                       QLatin1String(SplitTunnelRules::family), QLatin1String(SplitTunnelRules::table)}) ||
                 nft({QStringLiteral("-f"), QStringLiteral("-")}, SplitTunnelRules::deleteText());
}

bool SplitTunnel::nft(const QStringList& arguments, const QString& input) const {
    if (m_nft.isEmpty()) return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(m_nft, arguments);
    if (!input.isEmpty()) process.write(input.toUtf8());
    // With "-f -" nft reads its input to the end, so without closing the channel it would wait
    // until the timeout.
    process.closeWriteChannel();
    const bool finished = process.waitForFinished(10000);
    if (!finished) process.kill();
    const bool ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // A failing "list" is the ordinary answer for an absent table and is not worth a warning.
    if (!ok && arguments.first() != QLatin1String("list"))
        qCWarning(lcTunnel).noquote() << "nft" << arguments.join(QLatin1Char(' '))
                                      << "failed:" << QString::fromUtf8(process.readAll()).trimmed();
    return ok;
}

bool SplitTunnel::ip(const QStringList& arguments, QByteArray* output) const {
    if (m_ip.isEmpty()) return false;
    QProcess process;
    process.start(m_ip, arguments);
    const bool finished = process.waitForFinished(10000);
    if (!finished) process.kill();
    // Filled even when the command fails, so callers that need a complete listing must look at the
    // result.
    if (output) *output = process.readAllStandardOutput();
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
