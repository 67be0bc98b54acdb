// What sends excluded programs around the tunnel: the cgroup v2 mount and a group's names read
// from mountinfo, the marking table as nft itself checks it (in a network namespace of its own,
// against a group this test makes below its own and removes), where the policy rule goes among
// wg-quick's, and the kill switch's pass for marked traffic.
#include "cgroup_mount.h"
#include "kill_switch_rules.h"
#include "split_tunnel_rules.h"
#include "support/nft_check.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

namespace {

// The optional fields before the lone dash vary in number: shared:9 stands here, while the cgroup2
// line in mixed has none. The file system type therefore has to be found from the dash and not by
// a fixed position.
const QByteArray pureV2 =
    "25 31 0:22 / /sys rw,nosuid shared:7 - sysfs sysfs rw\n"
    "30 25 0:26 / /sys/fs/cgroup rw,nosuid,nodev shared:9 - cgroup2 cgroup2 rw,nsdelegate\n";
const QByteArray mixed = "36 27 0:32 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
                         "37 36 0:33 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n"
                         "46 36 0:42 / /sys/fs/cgroup/unified rw,relatime - cgroup2 cgroup2 rw\n";
const QByteArray v1Only = "37 36 0:33 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n";
// mountinfo writes a space in a path as \040, so the mount point has to be decoded to /mnt/cg two.
// The source is none here, which leaves the type after the dash as the mark of cgroup v2.
const QByteArray elsewhere = "50 1 0:50 / /mnt/cg\\040two rw shared:1 - cgroup2 none rw\n";
// The fourth field is /system.slice, so the mount shows only that part of the hierarchy, and this
// prefix has to come off a group's path before it is joined to the mount point.
const QByteArray boundRoot = "60 1 0:26 /system.slice /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n";

// A file that cannot be opened reads as empty, just like one without content.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Most of the slots feed fixed text to the parsers and rule builders. Only nftTakesTheTable
// touches the running system: it creates cgroups, asks nft about them and removes them again.
class SplitTunnelRulesTest : public QObject {
    Q_OBJECT
private slots:
    void findsTheMount_data();
    void findsTheMount();
    void groupOfAProcess_data();
    void groupOfAProcess();
    void nftTakesTheTable();
    void refusesValues_data();
    void refusesValues();
    void ruleGoesAheadOfWgQuick_data();
    void ruleGoesAheadOfWgQuick();
    void killSwitchPassesMarkedTrafficOnly();
};

void SplitTunnelRulesTest::findsTheMount_data() {
    QTest::addColumn<QByteArray>("mountinfo");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("mountPoint"); // empty: no cgroup2 mount
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("nftPath");
    QTest::addColumn<int>("level");

    const QString service = QStringLiteral("/system.slice/pelmora-tunneld.service/pelmora-excluded");
    QTest::newRow("cgroup v2 only") << pureV2 << service << "/sys/fs/cgroup"
                                    << "/sys/fs/cgroup/system.slice/pelmora-tunneld.service/pelmora-excluded"
                                    << "system.slice/pelmora-tunneld.service/pelmora-excluded" << 3;
    // nft's path is counted from /sys/fs/cgroup and so begins with unified, but the level is the
    // depth inside the cgroup hierarchy and stays 1.
    QTest::newRow("v2 beside v1") << mixed << QStringLiteral("/pelmora-excluded") << "/sys/fs/cgroup/unified"
                                  << "/sys/fs/cgroup/unified/pelmora-excluded"
                                  << "unified/pelmora-excluded" << 1;
    // The level comes from the group's path alone, so it is 3 even where no mount is found.
    QTest::newRow("v1 only") << v1Only << service << QString() << QString() << QString() << 3;
    // The folder can still be worked out, but nft's path is empty because the mount is not below
    // /sys/fs/cgroup.
    QTest::newRow("mounted where nft does not look") << elsewhere << QStringLiteral("/a/b") << "/mnt/cg two"
                                                     << "/mnt/cg two/a/b" << QString() << 2;
    // The folder and nft's path lose the /system.slice that the mount leaves out, while the level
    // still counts it: three parts in the group, two in the path.
    QTest::newRow("mount shows a sub-group") << boundRoot << service << "/sys/fs/cgroup"
                                             << "/sys/fs/cgroup/pelmora-tunneld.service/pelmora-excluded"
                                             << "pelmora-tunneld.service/pelmora-excluded" << 3;
    // The mount is found, yet /user.slice/x does not lie under its root, so folder and nft path
    // come back empty instead of pointing at a wrong place.
    QTest::newRow("group outside what the mount shows")
        << boundRoot << QStringLiteral("/user.slice/x") << "/sys/fs/cgroup" << QString() << QString() << 2;
    QTest::newRow("path written loosely") << pureV2 << QStringLiteral("/a//b/./c/") << "/sys/fs/cgroup"
                                          << "/sys/fs/cgroup/a/b/c"
                                          << "a/b/c" << 3;
}

void SplitTunnelRulesTest::findsTheMount() {
    QFETCH(QByteArray, mountinfo);
    QFETCH(QString, group);
    QFETCH(QString, mountPoint);
    QFETCH(QString, folder);
    QFETCH(QString, nftPath);
    QFETCH(int, level);
    const std::optional<CgroupMount> mount = CgroupMount::find(mountinfo);
    QCOMPARE(mount.has_value(), !mountPoint.isEmpty());
    // This stands before the early return so that the row without a mount checks the level too.
    QCOMPARE(CgroupMount::level(group), level);
    if (!mount) return;
    QCOMPARE(mount->mountPoint, mountPoint);
    QCOMPARE(mount->folderOf(group), folder);
    QCOMPARE(mount->nftPathOf(group), nftPath);
}

void SplitTunnelRulesTest::groupOfAProcess_data() {
    QTest::addColumn<QByteArray>("procCgroup");
    QTest::addColumn<QString>("group"); // empty: none
    QTest::newRow("v2 only") << QByteArray("0::/user.slice/user-1000.slice/session-2.scope\n")
                             << "/user.slice/user-1000.slice/session-2.scope";
    // The root group is "/", which is not the same as having no group, and it is found although
    // lines of v1 hierarchies come first.
    QTest::newRow("v2 beside v1") << QByteArray("9:name=systemd:/\n4:memory:/x\n0::/\n") << "/";
    QTest::newRow("v1 only") << QByteArray("9:name=systemd:/\n4:memory:/x\n") << QString();
}

void SplitTunnelRulesTest::groupOfAProcess() {
    QFETCH(QByteArray, procCgroup);
    QFETCH(QString, group);
    const std::optional<QString> found = CgroupMount::groupOf(procCgroup);
    QCOMPARE(found.value_or(QString()), group);
}

void SplitTunnelRulesTest::nftTakesTheTable() {
    if (::geteuid() != 0) QSKIP("needs root to make a cgroup and ask nft");
    if (QStandardPaths::findExecutable(QStringLiteral("nft")).isEmpty()) QSKIP("nft is not installed");
    const std::optional<CgroupMount> mount =
        CgroupMount::find(readAll(QStringLiteral("/proc/self/mountinfo")));
    const std::optional<QString> own = CgroupMount::groupOf(readAll(QStringLiteral("/proc/self/cgroup")));
    // The files of the running process decide here, so a machine with v1 alone skips the test
    // rather than failing it.
    if (!mount || !own) QSKIP("cgroup v2 is not mounted");
    // The process id keeps runs at the same time apart. If the test runs in the root group, own is
    // "/" and the joined path starts with two slashes, which cleanPath reduces to one.
    const QString group = QDir::cleanPath(*own + QStringLiteral("/pel-rules-%1/excluded").arg(::getpid()));
    const QString folder = mount->folderOf(group);
    QVERIFY(!folder.isEmpty());
    // The group has to exist before nft is asked, because nft looks up the path in a cgroupv2
    // match even when it only checks.
    QVERIFY2(QDir().mkpath(folder), qPrintable(folder));
    // The guard also runs when a failed check leaves the function early. The inner group goes
    // first, since a group that still has a child cannot be removed.
    const auto removeGroup = qScopeGuard([&] {
        QDir().rmdir(folder);
        QDir().rmdir(QFileInfo(folder).path());
    });
    const SplitTunnelRules rules{mount->nftPathOf(group), CgroupMount::level(group),
                                 QStringLiteral("pel.tun-0")};
    const QString text = rules.text();
    const NftCheck check = nftCheck(text);
    QVERIFY2(check.exitCode == 0, check.output.constData());
    // The lines form a chain: a socket in the group marks its connection, the connection's mark is
    // copied to the packet, and the route type has the packet routed again once its mark changes.
    // The first lookup may already have chosen the tunnel's source address, so what leaves by
    // another interface is masqueraded.
    for (const QString& line : {QStringLiteral("type route hook output priority mangle;"),
                                QStringLiteral("socket cgroupv2 level %1 \"%2\" ct mark set 0x706c6d")
                                    .arg(rules.level)
                                    .arg(rules.groupPath),
                                QStringLiteral("ct mark 0x706c6d meta mark set 0x706c6d"),
                                QStringLiteral("ct mark 0x706c6d oifname != \"pel.tun-0\" masquerade")})
        QVERIFY2(text.contains(line), qPrintable(line));
    // A group that is not there fails nft's check rather than matching nothing.
    const SplitTunnelRules missing{rules.groupPath + QStringLiteral("-gone"), rules.level,
                                   rules.interfaceName};
    QVERIFY(nftCheck(missing.text()).exitCode != 0);
}

void SplitTunnelRulesTest::refusesValues_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("interfaceName");
    // As in the other refusal tables, the rest of the row is valid. This quote would close the
    // path's string and add a drop to the rule.
    QTest::newRow("quote in the path") << "a\"; drop" << 1 << "wg0";
    QTest::newRow("way up") << "a/../b" << 2 << "wg0";
    // nft's path is relative to the cgroup root, so a leading slash is refused rather than
    // stripped.
    QTest::newRow("absolute path") << "/a" << 1 << "wg0";
    QTest::newRow("empty path") << "" << 1 << "wg0";
    QTest::newRow("no depth") << "a" << 0 << "wg0";
    QTest::newRow("bad interface") << "a" << 1 << "wg0\" accept";
}

void SplitTunnelRulesTest::refusesValues() {
    QFETCH(QString, path);
    QFETCH(int, level);
    QFETCH(QString, interfaceName);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, (SplitTunnelRules{path, level, interfaceName}.text()));
}

void SplitTunnelRulesTest::ruleGoesAheadOfWgQuick_data() {
    QTest::addColumn<QByteArray>("listing");
    QTest::addColumn<int>("ahead");
    QTest::addColumn<QList<int>>("ours");
    const QByteArray defaults =
        "0:\tfrom all lookup local\n32766:\tfrom all lookup main\n32767:\tfrom all lookup default\n";
    const QByteArray wgQuick =
        "0:\tfrom all lookup local\n32764:\tfrom all lookup main suppress_prefixlength 0\n"
        "32765:\tnot from all fwmark 0xca6c lookup 51820\n32766:\tfrom all lookup main\n";
    // Lower preferences are consulted first. The lowest rule after the local one is at 32766, so
    // the place ahead of it is 32765; the local rule at 0 is left out, as nothing fits below it.
    QTest::newRow("no tunnel") << defaults << 32765 << QList<int>{};
    QTest::newRow("wg-quick's rules") << wgQuick << 32763 << QList<int>{};
    // Our own rule at 32763 does not count as one to get ahead of. The answer stays 32763 instead
    // of moving to 32762, so repeated runs do not creep downwards. The mid() drops the listing's
    // first line, which is already written out.
    QTest::newRow("ours ahead already")
        << QByteArray("0:\tfrom all lookup local\n32763:\tfrom all fwmark 0x706c6d lookup main\n" +
                      wgQuick.mid(wgQuick.indexOf('\n') + 1))
        << 32763 << QList<int>{32763};
    // Behind wg-quick's rules ours would come too late. The new place is 32763, and the old 32766
    // is still reported as ours.
    QTest::newRow("ours behind wg-quick's")
        << QByteArray(wgQuick + "32766:\tfrom all fwmark 0x706c6d lookup main\n") << 32763
        << QList<int>{32766};
    // The mark differs in its last digit only, so the whole value has to be compared. The foreign
    // rule still counts for the position: 100 gives 99.
    QTest::newRow("another mark is not ours")
        << QByteArray("0:\tfrom all lookup local\n100:\tfrom all fwmark 0x706c6e lookup main\n") << 99
        << QList<int>{};
}

void SplitTunnelRulesTest::ruleGoesAheadOfWgQuick() {
    QFETCH(QByteArray, listing);
    QFETCH(int, ahead);
    QFETCH(QList<int>, ours);
    QCOMPARE(SplitTunnelRules::preferenceAhead(listing), ahead);
    QCOMPARE(SplitTunnelRules::preferencesOfRule(listing), ours);
    // This pair of flags yields the IPv6 form that adds the rule. The arguments name the same mark
    // that the nft table sets, since the rule matches nothing without it.
    QCOMPARE(SplitTunnelRules::ruleArguments(true, true, ahead),
             (QStringList{"-6", "rule", "add", "preference", QString::number(ahead), "fwmark", "0x706c6d",
                          "lookup", "main"}));
}

void SplitTunnelRulesTest::killSwitchPassesMarkedTrafficOnly() {
    const QString text = KillSwitchRules{QStringLiteral("198.51.100.7"), 51820, QStringLiteral("wg0")}.text();
    // Outgoing by the packet's mark, incoming by its connection's: a packet from outside cannot
    // bring a mark of its own.
    const qsizetype output = text.indexOf(QStringLiteral("chain output"));
    QVERIFY(output > 0);
    QVERIFY(text.indexOf(QStringLiteral("meta mark 0x706c6d accept")) > output);
    const qsizetype pass = text.indexOf(QStringLiteral("ct mark 0x706c6d accept"));
    QVERIFY(pass > 0 && pass < output);
    // One accept for each direction and no more: an inbound rule that trusted the packet's own
    // mark would raise the count to three.
    QCOMPARE(text.count(QStringLiteral("0x706c6d")), 2);
}

QTEST_GUILESS_MAIN(SplitTunnelRulesTest)
#include "tst_split_tunnel_rules.moc"
