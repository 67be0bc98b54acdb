// The .deb: CPack builds it from this build, it is unpacked with dpkg-deb -x into a throwaway
// root (never installed on this machine), its files and relations are read back, the desktop
// entry, the AppStream metainfo and lintian pass, and the unpacked app draws its first frame.
#include "build_config.h"
#include "platform/app_identity.h"
#include "support/isolated_environment.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Five minutes for one tool; packing and checking the whole package take longer than a plain
// command.
constexpr int toolTimeoutMs = 300000;

struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

// Reports a failure in its result and never fails the test by itself, so the exit code has to be
// checked by the caller where it matters. A tool that did not start or ran out of time gives -1
// and two empty texts.
Result run(const QString& program, const QStringList& arguments, const QString& workingDir = {}) {
    QProcess process;
    if (!workingDir.isEmpty()) process.setWorkingDirectory(workingDir);
    process.start(program, arguments);
    Result result;
    if (!process.waitForFinished(toolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Every file, link and folder under root, relative to it.
QStringList filesUnder(const QString& root) {
    QStringList found;
    // Links are listed but not followed. The System flag adds those whose target does not exist,
    // which is common here because a unit's links name paths of the finished system.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(root).relativeFilePath(it.next());
    found.sort();
    return found;
}

// Kept beside the build for the release notes: the listing and the checkers' words.
void keep(const QString& name, const QString& text) {
    // A report that cannot be written is passed over: it serves the reader and decides no test.
    // Each run replaces the one before.
    const QString folder = QStringLiteral(PELMORA_BINARY_DIR "/package-report");
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
}

} // namespace

class TestPackage : public QObject {
    Q_OBJECT

    QTemporaryDir m_work;
    // Set by initTestCase once exactly one package has been found, then read by the other tests.
    QString m_deb;

    // Points into the tree that initTestCase unpacks below "root", so it names no real file before
    // that step.
    QString unpacked(const char* relative) const {
        return m_work.filePath(QStringLiteral("root/") + QString::fromUtf8(relative));
    }

    // The date of the changelog's (first) entry as the package carries it, YYYY-MM-DD.
    QString changelogDate() const {
        // The path is handed over as $0, so the shell needs no quoting inside the script whatever
        // characters it holds. sed prints only the signature lines, cut down to the date after the
        // closing bracket and its two spaces.
        const Result text =
            run(QStringLiteral("sh"),
                {QStringLiteral("-c"), QStringLiteral("gzip -dc \"$0\" | sed -n 's/^ -- .*>  //p'"),
                 unpacked("usr/share/doc/pelmora-vpn/changelog.Debian.gz")});
        // A Debian changelog has its newest entry on top, so the first date belongs to the
        // packaged version.
        const QString first = text.out.section(QLatin1Char('\n'), 0, 0);
        // The day is taken in UTC: an entry made at 01:00 +0300 on the 5th counts as the 4th. Text
        // that is no such date gives an empty string, which matches no release.
        return QDateTime::fromString(first, Qt::RFC2822Date).toUTC().date().toString(Qt::ISODate);
    }

    // A field the package does not have comes back as an empty string.
    QString field(const char* name) const {
        return run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QString::fromLatin1(name)})
            .out.trimmed();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_work.isValid());
        // Packs into the temporary folder, so an older package in the build tree cannot be
        // mistaken for this one.
        const Result packed =
            run(QStringLiteral(PELMORA_CPACK_COMMAND),
                {QStringLiteral("--config"), QStringLiteral(PELMORA_BINARY_DIR "/CPackConfig.cmake"),
                 QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"),
                 m_work.filePath(QStringLiteral("out"))});
        QVERIFY2(packed.exitCode == 0, qPrintable(packed.out + packed.err));
        const QStringList debs =
            QDir(m_work.filePath(QStringLiteral("out"))).entryList({QStringLiteral("*.deb")});
        // Exactly one, because the first name is taken below; a second package would leave open
        // which one the tests look at.
        QCOMPARE(debs.size(), 1);
        m_deb = m_work.filePath(QStringLiteral("out/") + debs.first());
        const Result listing = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_deb});
        QCOMPARE(listing.exitCode, 0);
        keep(QStringLiteral("contents.txt"), listing.out);
        keep(QStringLiteral("control.txt"),
             run(QStringLiteral("dpkg-deb"), {QStringLiteral("-I"), m_deb}).out);
        // Only unpacks: dpkg-deb -x runs no maintainer script and records nothing in the package
        // database.
        QCOMPARE(run(QStringLiteral("dpkg-deb"),
                     {QStringLiteral("-x"), m_deb, m_work.filePath(QStringLiteral("root"))})
                     .exitCode,
                 0);
    }

    void carriesTheFiles_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("program");
        QTest::newRow("app") << unpacked("usr/bin/pelmora-vpn") << true;
        QTest::newRow("cli") << unpacked("usr/bin/pelmora-cli") << true;
        QTest::newRow("helper") << unpacked("usr/libexec/pelmora-vpn/pelmora-tunneld") << true;
        QTest::newRow("library") << unpacked(PELMORA_INSTALL_PRIVATE_LIBDIR "/libpelmora_app.so") << false;
        QTest::newRow("services library")
            << unpacked(PELMORA_INSTALL_PRIVATE_LIBDIR "/libpelmora_services.so") << false;
        QTest::newRow("policy") << unpacked(
                                       "usr/share/polkit-1/actions/com.brantlow.dovuvevude.tunnel.policy")
                                << false;
        QTest::newRow("desktop entry")
            << unpacked("usr/share/applications/com.brantlow.dovuvevude.desktop") << false;
        QTest::newRow("metainfo") << unpacked("usr/share/metainfo/com.brantlow.dovuvevude.metainfo.xml")
                                  << false;
        QTest::newRow("scalable icon")
            << unpacked("usr/share/icons/hicolor/scalable/apps/com.brantlow.dovuvevude.svg") << false;
        QTest::newRow("48 px icon") << unpacked(
                                           "usr/share/icons/hicolor/48x48/apps/com.brantlow.dovuvevude.png")
                                    << false;
        QTest::newRow("512 px icon")
            << unpacked("usr/share/icons/hicolor/512x512/apps/com.brantlow.dovuvevude.png") << false;
        QTest::newRow("copyright") << unpacked("usr/share/doc/pelmora-vpn/copyright") << false;
        QTest::newRow("changelog") << unpacked("usr/share/doc/pelmora-vpn/changelog.Debian.gz") << false;
    }

    void carriesTheFiles() {
        QFETCH(QString, path);
        QFETCH(bool, program);
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
        // Data files must not be executable, just as programs must be.
        QCOMPARE(QFileInfo(path).isExecutable(), program);
    }

    // Everything in the package belongs to root, and nothing is writable by others.
    void filesAreRootOwned() {
        // Owners are read from the archive's own listing, since files unpacked by an ordinary user
        // would belong to that user.
        const Result listing = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_deb});
        for (const QString& line : listing.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // The second column is owner and group; skipping empty fields copes with columns
            // padded by several spaces.
            QVERIFY2(line.section(QLatin1Char(' '), 1, 1, QString::SectionSkipEmpty) ==
                         QLatin1String("root/root"),
                     qPrintable(line));
            // In "-rw-r--r--" position 0 is the type, 1 to 3 are the owner's, 4 to 6 the group's,
            // and position 8 is the write permission of everyone else.
            QVERIFY2(line.at(8) != QLatin1Char('w'), qPrintable(line));
        }
    }

    void relations() {
        const QString depends = field("Depends");
        // A name has to start an entry, at the beginning or after a comma, so "dbus" is not found
        // inside "libdbus-1-3". The word boundary at the end leaves room for a version such as
        // "libc6 (>= 2.34)".
        for (const char* name :
             {"wireguard-tools", "iproute2", "dbus", "polkitd", "libqt6core6", "libqt6quick6", "libc6",
              "libqt6widgets6", "qml6-module-qtquick-controls", "fonts-inter"})
            QVERIFY2(QRegularExpression(QStringLiteral("(^|, )%1\\b").arg(QString::fromLatin1(name)))
                         .match(depends)
                         .hasMatch(),
                     qPrintable(depends));
        // The service asks polkit over the bus; nothing runs through pkexec any more.
        QVERIFY2(!depends.contains(QLatin1String("pkexec")), qPrintable(depends));
        // Only the kill switch needs nftables (it refuses without it); Wayland sessions draw
        // natively with qt6-wayland; a configuration's DNS servers go to a resolvconf provider.
        QVERIFY2(!depends.contains(QLatin1String("nftables")), qPrintable(depends));
        // One fragment covers both systemd-resolved and resolvconf.
        QVERIFY2(!depends.contains(QLatin1String("resolv")), qPrintable(depends));
        // Splitting at commas keeps "systemd-resolved | resolvconf" together as one entry, which
        // has to match as a whole.
        const QStringList recommends = field("Recommends").split(QStringLiteral(", "));
        for (const char* name : {"wireguard-go", "nftables", "qt6-wayland", "systemd-resolved | resolvconf"})
            QVERIFY2(recommends.contains(QLatin1String(name)), qPrintable(recommends.join(u',')));
        QCOMPARE(field("Package"), QStringLiteral("pelmora-vpn"));
    }

    // The maintainer scripts, run against a throwaway root (DPKG_ROOT) holding the package's unit:
    // the real deb-systemd-helper makes or removes the links there, and stand-ins for systemctl,
    // deb-systemd-invoke and the service note each call. What each step asks of systemd and of the
    // service, and the links it leaves.
    void maintainerScripts_data() {
        // Each row gives the script, its arguments as dpkg passes them, whether systemd counts as
        // running, the calls expected in that order, and the state of the unit's links afterwards.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("systemdRuns");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("links");
        const QString unit = QStringLiteral("pelmora-tunneld.service");
        // Shared by the three postinst rows: the links are made whether or not systemd is running.
        const QStringList enabling{"deb-systemd-helper unmask " + unit,
                                   "deb-systemd-helper --quiet was-enabled " + unit,
                                   "deb-systemd-helper enable " + unit};
        const QString reload = QStringLiteral("systemctl --system daemon-reload");
        QTest::newRow("install, systemd running")
            << "postinst" << QStringList{"configure"} << true
            << enabling + QStringList{reload, "deb-systemd-invoke start " + unit} << "enabled";
        // The second argument is the version configured before. It is what tells an upgrade from a
        // first install and turns the start into a restart.
        QTest::newRow("upgrade, systemd running")
            << "postinst" << QStringList{"configure", "1.0.0"} << true
            << enabling + QStringList{reload, "deb-systemd-invoke restart " + unit} << "enabled";
        // Without a running systemd there is nothing to reload or start, so the calls end with the
        // links.
        QTest::newRow("install into an image")
            << "postinst" << QStringList{"configure"} << false << enabling << "enabled";
        // The service is stopped before its clean-up runs, so the two never work on the same
        // tunnel at once.
        QTest::newRow("removal") << "prerm" << QStringList{"remove"} << true
                                 << QStringList{"deb-systemd-invoke stop " + unit, "tunneld --clean-up"}
                                 << "enabled";
        QTest::newRow("removal from an image")
            << "prerm" << QStringList{"remove"} << false << QStringList{"tunneld --clean-up"} << "enabled";
        // No call at all: the old service keeps running until the postinst of the new version
        // restarts it.
        QTest::newRow("upgrade keeps the tunnel")
            << "prerm" << QStringList{"upgrade"} << true << QStringList{} << "enabled";
        QTest::newRow("after removal") << "postrm" << QStringList{"remove"} << true
                                       << QStringList{reload, "deb-systemd-helper mask " + unit} << "masked";
        // Unmasking comes along with the purge because the removal before it left a mask, and a
        // mask left behind would block a later install.
        QTest::newRow("purge") << "postrm" << QStringList{"purge"} << true
                               << QStringList{"deb-systemd-helper purge " + unit,
                                              "deb-systemd-helper unmask " + unit}
                               << "none";
    }

    void maintainerScripts() {
        QFETCH(QString, script);
        QFETCH(QStringList, arguments);
        QFETCH(bool, systemdRuns);
        QFETCH(QStringList, calls);
        QFETCH(QString, links);
        QTemporaryDir scratch;
        const QString control = scratch.filePath(QStringLiteral("control"));
        QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-e"), m_deb, control}).exitCode, 0);
        const QString root = scratch.filePath(QStringLiteral("root"));
        const QString log = scratch.filePath(QStringLiteral("calls.log"));
        // Notes the call; then runs the command given, if any.
        const auto standIn = [&log](const QString& path, const QString& name, const QString& then = {}) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly)) return false;
            // Writes the call as one line, the name and then all arguments joined by spaces, which
            // is the form the rows use. The three values are filled in together, so a percent sign
            // inside one of them is not taken for a placeholder.
            file.write(
                QStringLiteral("#!/bin/sh\necho \"%1 $*\" >> '%2'\n%3\n").arg(name, log, then).toUtf8());
            // Writes out the script and releases the file, as Linux refuses to run a file that is
            // still open for writing.
            file.close();
            return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
        };
        const QString bin = scratch.filePath(QStringLiteral("bin"));
        QVERIFY(standIn(bin + QStringLiteral("/systemctl"), QStringLiteral("systemctl")));
        QVERIFY(standIn(bin + QStringLiteral("/deb-systemd-invoke"), QStringLiteral("deb-systemd-invoke")));
        // The real helper, never without the throwaway root: it would change this machine's links.
        QVERIFY(standIn(
            bin + QStringLiteral("/deb-systemd-helper"), QStringLiteral("deb-systemd-helper"),
            QStringLiteral("[ -n \"$DPKG_ROOT\" ] || exit 97\nexec /usr/bin/deb-systemd-helper \"$@\"")));
        QVERIFY(standIn(root + QStringLiteral(PELMORA_INSTALLED_SERVICE), QStringLiteral("tunneld")));
        // This folder is the usual sign that systemd is the running init system; leaving it out
        // plays an image being built.
        if (systemdRuns) QVERIFY(QDir().mkpath(root + QStringLiteral("/run/systemd/system")));
        // Stands for the service's saved state, which only a purge may delete.
        QVERIFY(QDir().mkpath(root + QStringLiteral("/var/lib/pelmora-tunneld")));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/lib/systemd/system")));
        const QString unitFile = QStringLiteral("/lib/systemd/system/pelmora-tunneld.service");
        // The package holds the unit below /usr/lib, but this root has no link from /lib to it, so
        // the copy goes where the enabled links will point.
        QVERIFY(QFile::copy(unpacked("usr/lib/systemd/system/pelmora-tunneld.service"), root + unitFile));
        const QString wants =
            root + QStringLiteral("/etc/systemd/system/multi-user.target.wants/pelmora-tunneld.service");
        const QString alias =
            root + QStringLiteral("/etc/systemd/system/dbus-com.brantlow.dovuvevude.Tunnel.service");
        const QString mask = root + QStringLiteral("/etc/systemd/system/pelmora-tunneld.service");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DPKG_ROOT"), root);
        env.insert(QStringLiteral("PATH"), bin + QStringLiteral(":/usr/bin:/bin"));
        // As dpkg runs them.
        env.insert(QStringLiteral("DPKG_MAINTSCRIPT_PACKAGE"), field("Package"));
        const auto runScript = [&](const QString& name, const QStringList& args) {
            QProcess process;
            // The environment is shared by all the runs, so the script's name is set anew each
            // time. An empty result means success; the suffix below keeps a failure from looking
            // empty when the script printed nothing.
            env.insert(QStringLiteral("DPKG_MAINTSCRIPT_NAME"), name);
            process.setProcessEnvironment(env);
            process.start(control + QLatin1Char('/') + name, args);
            if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
                process.exitCode() != 0)
                return QString::fromUtf8(process.readAllStandardError()) + QStringLiteral(" (failed)");
            return QString();
        };
        // What is undone must have been done: the package installed (and, for a purge, removed) first.
        if (script != QLatin1String("postinst"))
            QCOMPARE(runScript(QStringLiteral("postinst"), {"configure"}), QString());
        // A purge follows a removal, so its row needs postinst, then postrm with "remove", and
        // only then the step under test.
        if (arguments.first() == QLatin1String("purge"))
            QCOMPARE(runScript(QStringLiteral("postrm"), {"remove"}), QString());
        // Forgets the calls of the preparation, so the comparison sees only those of the step
        // itself.
        QFile::remove(log);

        QCOMPARE(runScript(script, arguments), QString());
        QFile noted(log);
        QStringList seen;
        // A step that calls nothing leaves no log, and the list stays empty, just as the row for
        // the upgrade expects. The temporary root is replaced by a fixed word, since its name
        // changes from run to run.
        if (noted.open(QIODevice::ReadOnly))
            seen = QString::fromUtf8(noted.readAll())
                       .replace(root, QStringLiteral("ROOT"))
                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(seen, calls);
        // A removal masks the unit and leaves its links to the purge, as debhelper's scripts do.
        const bool linked = links != QLatin1String("none");
        // isSymLink looks at the link and not at its target, so a link whose target exists only on
        // a finished system still counts.
        QCOMPARE(QFileInfo(wants).isSymLink(), linked);
        QCOMPARE(QFileInfo(alias).isSymLink(), linked);
        if (linked) QCOMPARE(QFile::symLinkTarget(wants), unitFile);
        // Masking puts a link to /dev/null at the unit's name in /etc, which systemd prefers to
        // the file in /lib. It must be there after a removal and in no other state.
        QCOMPARE(QFileInfo(mask).isSymLink() && QFile::symLinkTarget(mask) == QLatin1String("/dev/null"),
                 links == QLatin1String("masked"));
        // A removal keeps the saved state for a later install; only a purge ends with the folder
        // gone.
        QCOMPARE(QFileInfo::exists(root + QStringLiteral("/var/lib/pelmora-tunneld")),
                 arguments.first() != QLatin1String("purge"));
    }

    // dpkg itself installs the package into a throwaway root (its relations are not there, its
    // scripts run from outside it), the command line runs from there, and a removal and purge
    // leave nothing behind. In a mount and network namespace of its own, with empty /run and
    // /var/lib: the removal's clean-up of the tunnel service reaches nothing of this machine's.
    void installsRunsAndPurgesInAThrowawayRoot() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // The least dpkg needs to treat the folder as a system: its database folders and, below, a
        // status file that lists no package.
        for (const char* folder : {"var/lib/dpkg/info", "var/lib/dpkg/updates", "var/lib/dpkg/triggers"})
            QVERIFY(QDir(root.path()).mkpath(QLatin1String(folder)));
        QFile status(root.filePath(QStringLiteral("var/lib/dpkg/status")));
        QVERIFY(status.open(QIODevice::WriteOnly));
        status.close();
        // Taken before dpkg starts, so the comparison at the end shows only what the three steps
        // added.
        const QStringList before = filesUnder(root.path());
        // The first failing command ends the script. Making the mounts private comes first, or the
        // empty folders mounted next could spread to this machine. The last query is expected to
        // fail, as the package is gone; inside echo its failure does not end the script, and its
        // message is what gets checked.
        static const char* script = R"sh(set -e
mount --make-rprivate /
mount -t tmpfs tmpfs /run
mount -t tmpfs tmpfs /var/lib
dpkg="dpkg --root=$1 --force-depends --force-script-chrootless"
$dpkg --install "$2"
echo "dpkg says: $(dpkg-query --root="$1" -W -f='${Status}' pelmora-vpn)"
"$1/usr/bin/pelmora-cli" --help
$dpkg --remove pelmora-vpn
$dpkg --purge pelmora-vpn
echo "dpkg says: $(dpkg-query --root="$1" -W -f='${db:Status-Abbrev}' pelmora-vpn 2>&1)")sh";
        // New mount and network namespaces need root's rights. The second "sh" becomes $0 of the
        // script, so the root folder is $1 and the package $2.
        const Result done = run(QStringLiteral("unshare"),
                                {QStringLiteral("--mount"), QStringLiteral("--net"), QStringLiteral("--fork"),
                                 QStringLiteral("sh"), QStringLiteral("-c"), QString::fromLatin1(script),
                                 QStringLiteral("sh"), root.path(), m_deb});
        keep(QStringLiteral("dpkg-root.txt"), done.out + done.err);
        QVERIFY2(done.exitCode == 0, qPrintable(done.out + done.err));
        QVERIFY2(done.out.contains(QLatin1String("dpkg says: install ok installed")), qPrintable(done.out));
        QVERIFY2(done.out.contains(QLatin1String("pelmora-cli")), qPrintable(done.out));
        QVERIFY2(
            done.out.contains(QLatin1String("dpkg says: dpkg-query: no packages found matching pelmora-vpn")),
            qPrintable(done.out));
        // Nothing is left but dpkg's own bookkeeping (its status files), none of it about the
        // package, and the empty folders deb-systemd-helper keeps its links in (etc/systemd/system,
        // var/lib/systemd), which every system has.
        QStringList left;
        // Reports a path that is new, is not a real folder, and lies outside dpkg's database or
        // carries the package's name. So var/lib/dpkg/status-old is passed over, while
        // var/lib/dpkg/info/pelmora-vpn.list would be reported. A link to a folder counts as left
        // behind.
        for (const QString& path : filesUnder(root.path()))
            if (!before.contains(path) &&
                !(QFileInfo(root.filePath(path)).isDir() && !QFileInfo(root.filePath(path)).isSymLink()) &&
                (!path.startsWith(QLatin1String("var/lib/dpkg/")) || path.contains(QLatin1String("pelmora"))))
                left << path;
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u'\n')));
    }

    void desktopEntryValidates() {
        const QString entry = unpacked("usr/share/applications/com.brantlow.dovuvevude.desktop");
        const Result checked = run(QStringLiteral("desktop-file-validate"), {entry});
        keep(QStringLiteral("desktop-file-validate.txt"), checked.out + checked.err);
        // Hints (a suggestion of more categories) are not findings.
        static const QRegularExpression finding(QStringLiteral(": (error|warning): "));
        QVERIFY2(checked.exitCode == 0 && !finding.match(checked.out).hasMatch(),
                 qPrintable(checked.out + checked.err));
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The line break in front keeps "Exec" from matching within "TryExec". The first match
        // wins, and a missing key gives an empty string.
        const auto value = [&text](const char* key) {
            const QRegularExpression line(QStringLiteral("\n%1=([^\n]*)\n").arg(QLatin1String(key)));
            return line.match(text).captured(1);
        };
        // The scheme handler, and "Open with" for the downloads a user checks before running them
        // (several at once) - never the handler of every unknown file, library or program.
        QCOMPARE(value("MimeType").split(QLatin1Char(';'), Qt::SkipEmptyParts),
                 (QStringList{"x-scheme-handler/dovuvevude", "application/x-msdownload",
                              "application/x-ms-dos-executable", "application/x-msi",
                              "application/vnd.android.package-archive", "application/java-archive"}));
        // %U hands the app all chosen files or links in one start.
        QCOMPARE(value("Exec"), QStringLiteral("pelmora-vpn %U"));
        // The class Qt gives the window on X11 is the application's name.
        QCOMPARE(value("StartupWMClass"), QString::fromLatin1(AppIdentity::applicationName));
        QCOMPARE(value("Icon"), QString::fromLatin1(AppIdentity::identifier));
    }

    void metainfoValidatesAndNamesTheSiteScreenshots() {
        const QString metainfo = unpacked("usr/share/metainfo/com.brantlow.dovuvevude.metainfo.xml");
        // Without network access the check judges only the file itself, and a site that is down
        // cannot fail the build.
        const Result checked =
            run(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                                 QStringLiteral("--explain"), metainfo});
        keep(QStringLiteral("appstreamcli.txt"), checked.out + checked.err);
        QVERIFY2(checked.exitCode == 0, qPrintable(checked.out + checked.err));
        QFile file(metainfo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QStringList images;
        QHash<QString, QString> urls;
        // Compared below with a list of one date, so the metainfo must hold exactly one release,
        // and a second entry would fail even with a correct date.
        QStringList releaseDates;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            if (xml.name() == QLatin1String("image")) {
                images << xml.readElementText();
            } else if (xml.name() == QLatin1String("url")) {
                // The attribute is read before the text, because reading on to the end of the
                // element discards the attributes of its start.
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                urls.insert(type, xml.readElementText());
            } else if (xml.name() == QLatin1String("release")) {
                releaseDates << xml.attributes().value(QLatin1String("date")).toString();
            }
        }
        // Needed before the lists are used, since broken XML ends the loop early and leaves them
        // incomplete.
        QVERIFY(!xml.hasError());
        // A floor, so that the loop over the images at the end has something to check.
        QVERIFY(images.size() >= 5);
        QCOMPARE(urls.value(QStringLiteral("help")), QStringLiteral(PELMORA_DEFAULT_SITE_URL));
        QCOMPARE(urls.value(QStringLiteral("homepage")), QStringLiteral(PELMORA_DEFAULT_SITE_URL));
        // The release is dated as the changelog's entry, not by the clock of the build.
        QCOMPARE(releaseDates, QStringList{changelogDate()});
        for (const QString& image : std::as_const(images))
            QVERIFY2(image.startsWith(QStringLiteral(PELMORA_DEFAULT_SITE_URL "/screenshots/")) &&
                         image.startsWith(QLatin1String("https://")),
                     qPrintable(image));
    }

    // Every tag lintian has, down to the pedantic and experimental ones, but the one no package
    // outside the archive can avoid: a first upload closes no bug in Debian's tracker.
    void lintianIsClean() {
        // The display limit of 0 lifts the cap on repeated tags, so the kept report shows every
        // finding.
        const Result checked =
            run(QStringLiteral("lintian"),
                {QStringLiteral("--allow-root"), QStringLiteral("--pedantic"), QStringLiteral("-I"),
                 QStringLiteral("-E"), QStringLiteral("--tag-display-limit"), QStringLiteral("0"), m_deb});
        keep(QStringLiteral("lintian.txt"), checked.out + checked.err);
        // Findings can give a nonzero exit code, so the code only has to show that lintian ran to
        // its end; the lines it printed decide the rest.
        QVERIFY2(checked.exitCode >= 0, "lintian did not finish");
        QStringList findings;
        // Each remaining line counts, whatever its severity.
        for (const QString& line : checked.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!line.contains(QLatin1String(" initial-upload-closes-no-bugs"))) findings << line;
        QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QLatin1Char('\n'))));
        // The one tag that is always expected proves that lintian did look at the package; without
        // it an empty report would pass as a good one.
        QVERIFY2(checked.out.contains(QLatin1String("initial-upload-closes-no-bugs")),
                 "lintian said nothing");
    }

    // Each program as Debian hardens it: position-independent, full RELRO (the tables read-only
    // and every symbol bound at start), stack protector; the compilers' notes stripped.
    void programsAreHardened_data() {
        QTest::addColumn<QString>("program");
        QTest::newRow("tunnel service") << unpacked("usr/libexec/pelmora-vpn/pelmora-tunneld");
        QTest::newRow("app") << unpacked("usr/bin/pelmora-vpn");
        QTest::newRow("cli") << unpacked("usr/bin/pelmora-cli");
        QTest::newRow("app library") << unpacked(PELMORA_INSTALL_PRIVATE_LIBDIR "/libpelmora_app.so");
        QTest::newRow("services library")
            << unpacked(PELMORA_INSTALL_PRIVATE_LIBDIR "/libpelmora_services.so");
    }

    void programsAreHardened() {
        QFETCH(QString, program);
        // One call gathers all that the checks below search. The wide format keeps each entry on
        // one line, which the patterns rely on.
        const Result elf = run(QStringLiteral("readelf"),
                               {QStringLiteral("-W"), QStringLiteral("--file-header"),
                                QStringLiteral("--program-headers"), QStringLiteral("--dynamic"),
                                QStringLiteral("--section-headers"), QStringLiteral("--dyn-syms"), program});
        QCOMPARE(elf.exitCode, 0);
        // Position-independent programs and shared libraries both have this type, so one check
        // suits all the rows; a program tied to a fixed address is marked EXEC.
        QVERIFY2(elf.out.contains(QLatin1String("DYN (")), "not position-independent");
        QVERIFY2(elf.out.contains(QLatin1String("GNU_RELRO")), "no RELRO");
        // Linkers record immediate binding in either of two entries, and one of them is enough.
        // Without it the RELRO above would be partial, as the table of function addresses has to
        // stay writable.
        QVERIFY2(QRegularExpression(QStringLiteral("\\(FLAGS\\)\\s+BIND_NOW|\\(FLAGS_1\\)\\s+Flags:.* NOW"))
                     .match(elf.out)
                     .hasMatch(),
                 "symbols are bound lazily");
        // Guarded functions call this symbol when their stack was overwritten, so its import shows
        // that the protector was compiled in.
        QVERIFY2(elf.out.contains(QLatin1String("__stack_chk_fail")), "no stack protector");
        // The spaces around the name match it as a whole column of the section table.
        QVERIFY2(!elf.out.contains(QLatin1String(" .comment ")), "the .comment section is left");
    }

    void theHelperHasNoSearchPathAndTheAppFindsItsLibrary() {
        const Result helper =
            run(QStringLiteral("readelf"),
                {QStringLiteral("-d"), unpacked("usr/libexec/pelmora-vpn/pelmora-tunneld")});
        QVERIFY(!helper.out.contains(QLatin1String("RUNPATH")) &&
                !helper.out.contains(QLatin1String("RPATH")));
        const Result app =
            run(QStringLiteral("readelf"), {QStringLiteral("-d"), unpacked("usr/bin/pelmora-vpn")});
        // The loader replaces $ORIGIN with the program's own folder, so the same program finds its
        // library in this temporary tree and in a real system. The bracket requires the search
        // path to begin with it.
        QVERIFY2(app.out.contains(QLatin1String("[$ORIGIN/")), qPrintable(app.out));
        // ldd goes through the app library's own needs too, so it also shows where the second
        // library would come from.
        const Result libraries = run(QStringLiteral("ldd"), {unpacked("usr/bin/pelmora-vpn")});
        // The services library too, which the app library loads from beside itself.
        for (const QString& library :
             {QStringLiteral("libpelmora_app.so"), QStringLiteral("libpelmora_services.so")}) {
            // The name is escaped so that its dot stands for a dot and not for any character.
            const QRegularExpression found(QRegularExpression::escape(library) +
                                           QStringLiteral(" => (\\S+)"));
            const QRegularExpressionMatch match = found.match(libraries.out);
            QVERIFY2(match.hasMatch(), qPrintable(libraries.out));
            QCOMPARE(
                QFileInfo(match.captured(1)).canonicalFilePath(),
                QFileInfo(unpacked(PELMORA_INSTALL_PRIVATE_LIBDIR) + u'/' + library).canonicalFilePath());
        }
    }

    void theUnpackedAppDrawsItsFirstFrame() {
        // A fresh home for this run, so the first frame is drawn without settings left by an
        // earlier one.
        QTemporaryDir home;
        QProcessEnvironment environment = test_support::isolatedEnvironment(home.path());
        // Asks the app to print the time of its first frame and then quit, which is what lets the
        // wait below end.
        environment.insert(QStringLiteral("PELMORA_BENCH_FIRST_FRAME"), QStringLiteral("1"));
        QProcess app;
        app.setProcessEnvironment(environment);
        app.start(unpacked("usr/bin/pelmora-vpn"), {});
        QVERIFY2(app.waitForFinished(toolTimeoutMs), "the unpacked app did not draw its first frame");
        const QByteArray error = app.readAllStandardError();
        QVERIFY2(app.exitStatus() == QProcess::NormalExit && app.exitCode() == 0, error.constData());
        // The printed time has to open the output; an app that quits in good order without drawing
        // still fails.
        QVERIFY2(app.readAllStandardOutput().startsWith("first_frame_monotonic_ns="), error.constData());
    }
};

QTEST_GUILESS_MAIN(TestPackage)

#include "tst_package.moc"
