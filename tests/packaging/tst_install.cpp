// `cmake --install` of this build into a fresh prefix lays out a system install: the programs,
// the root-run tunnel service (no GUI library, no search path of its own), its unit, bus policy
// and polkit actions, and the desktop entry.
#include "build_config.h"
#include "helper_path_check.h"
#include "support/isolated_environment.h"
#include "tunnel_bus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <unistd.h>

namespace {

// Two minutes for each tool or program started here; one that takes longer counts as failed.
constexpr int toolTimeoutMs = 120000;

// A timeout, a failed start, a crash and a nonzero exit all end in one recorded failure that
// carries the tool's error output. Recording it does not leave the calling test, so callers either
// ask currentTestFailed() next or check the returned text.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(toolTimeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        QTest::qFail(qPrintable(program + QStringLiteral(" failed: ") +
                                QString::fromUtf8(process.readAllStandardError())),
                     __FILE__, __LINE__);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Where a link points, as written (an absolute target inside a throwaway root stays as it is).
QString linkText(const QString& path) {
    // readlink writes no terminating zero, so the returned length alone decides how many bytes
    // belong to the target. A negative length, for a missing path or something that is not a link,
    // becomes a null string.
    char target[4096];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    return length < 0 ? QString() : QFile::decodeName(QByteArray(target, int(length)));
}

} // namespace

// One install, made in initTestCase, serves all the tests. They only read it: a test that has to
// alter the unit or enable it works on a copy in a temporary folder of its own. The prefix is
// deleted together with this object.
class TestInstall : public QObject {
    Q_OBJECT

    QTemporaryDir m_prefix;

    // The path has to be relative, since QTemporaryDir::filePath refuses an absolute one and
    // returns an empty string.
    QString installed(const char* relative) const { return m_prefix.filePath(QString::fromUtf8(relative)); }

private slots:
    void initTestCase() {
        QVERIFY(m_prefix.isValid());
        run(QStringLiteral(PELMORA_CMAKE_COMMAND),
            {QStringLiteral("--install"), QStringLiteral(PELMORA_BINARY_DIR), QStringLiteral("--prefix"),
             m_prefix.path()});
        // Stops here when the install failed. Qt Test then skips the remaining tests, which would
        // otherwise each report missing files.
        QVERIFY(!QTest::currentTestFailed());
    }

    // The rows can use the prefix because Qt Test calls a data function just before its test, when
    // initTestCase has already run.
    void laysOutTheSystemFiles_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("program");
        QTest::newRow("app") << installed(PELMORA_INSTALL_BINDIR "/pelmora-vpn") << true;
        QTest::newRow("cli") << installed(PELMORA_INSTALL_BINDIR "/pelmora-cli") << true;
        QTest::newRow("service") << installed(PELMORA_INSTALL_SERVICE_DIR "/pelmora-tunneld") << true;
        QTest::newRow("unit") << installed("lib/systemd/system/pelmora-tunneld.service") << false;
        QTest::newRow("bus policy") << installed(PELMORA_INSTALL_DATADIR
                                                 "/dbus-1/system.d/com.brantlow.dovuvevude.Tunnel.conf")
                                    << false;
        QTest::newRow("bus activation")
            << installed(PELMORA_INSTALL_DATADIR
                         "/dbus-1/system-services/com.brantlow.dovuvevude.Tunnel.service")
            << false;
        QTest::newRow("app library") << installed(PELMORA_INSTALL_PRIVATE_LIBDIR "/libpelmora_app.so")
                                     << false;
        QTest::newRow("policy") << installed(PELMORA_INSTALL_DATADIR
                                             "/polkit-1/actions/com.brantlow.dovuvevude.tunnel.policy")
                                << false;
        QTest::newRow("desktop entry")
            << installed(PELMORA_INSTALL_DATADIR "/applications/com.brantlow.dovuvevude.desktop") << false;
        QTest::newRow("icon") << installed(PELMORA_INSTALL_DATADIR
                                           "/icons/hicolor/scalable/apps/com.brantlow.dovuvevude.svg")
                              << false;
    }

    void laysOutTheSystemFiles() {
        QFETCH(QString, path);
        QFETCH(bool, program);
        const QFileInfo info(path);
        QVERIFY2(info.isFile(), qPrintable(path));
        // Works in both directions: a program without its execute permission fails, and so does a
        // data file that has one.
        QCOMPARE(info.isExecutable(), program);
        // Either bit is enough to fail: mode 0644 passes, 0664 and 0646 do not.
        QVERIFY2(!(info.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther)),
                 qPrintable(path));
    }

    // The development backend is a tool for this tree, not part of a system install.
    void leavesTheDevelopmentServerOut() {
        QVERIFY(!QFileInfo::exists(installed(PELMORA_INSTALL_BINDIR "/pelmora-devserver")));
    }

    void theUnitRunsTheInstalledService() {
        QFile unit(installed("lib/systemd/system/pelmora-tunneld.service"));
        QVERIFY(unit.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(unit.readAll());
        // The line breaks on both sides pin the whole line, so a commented-out entry or one with
        // extra arguments does not match.
        QVERIFY2(text.contains(QStringLiteral("\nExecStart=" PELMORA_INSTALLED_SERVICE "\n")),
                 qPrintable(text));
        // The name comes from the same constant the code is built with, so renaming it there
        // without changing the unit fails here.
        QVERIFY(text.contains(QStringLiteral("\nBusName=") + QLatin1String(TunnelBus::serviceName) + '\n'));
    }

    // The unit as systemd reads it (its program is the one installed here), and its exposure by
    // systemd's own measure.
    void theUnitValidatesAndIsHardened() {
        const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
        if (analyze.isEmpty()) QSKIP("systemd-analyze is not installed");
        QFile unit(installed("lib/systemd/system/pelmora-tunneld.service"));
        QVERIFY(unit.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(unit.readAll());
        // The unit names the program's final place, while this install sits in a temporary prefix.
        // The verify step complains about a program it cannot find, so the copy is pointed at the
        // installed file.
        text.replace(QStringLiteral(PELMORA_INSTALLED_SERVICE),
                     installed(PELMORA_INSTALL_SERVICE_DIR "/pelmora-tunneld"));
        QTemporaryDir dir;
        // The copy keeps the unit's file name because systemd takes the unit's name and type from
        // it.
        QFile copy(dir.filePath(QStringLiteral("pelmora-tunneld.service")));
        QVERIFY(copy.open(QIODevice::WriteOnly) && copy.write(text.toUtf8()) > 0);
        // Writes out what is still buffered before another process reads the file.
        copy.close();
        // Its manual page comes with the package, not with this install.
        run(analyze, {QStringLiteral("verify"), QStringLiteral("--man=no"), copy.fileName()});
        QVERIFY(!QTest::currentTestFailed());
        QProcess security;
        // Offline mode rates the file given instead of asking a running systemd about a loaded
        // unit. The verdict is taken from the printed figure, not from the exit code.
        security.start(analyze,
                       {QStringLiteral("security"), QStringLiteral("--offline=yes"), copy.fileName()});
        QVERIFY(security.waitForFinished(toolTimeoutMs));
        const QString report = QString::fromUtf8(security.readAllStandardOutput());
        const QRegularExpressionMatch level =
            QRegularExpression(QStringLiteral("Overall exposure level for \\S+: (\\d+\\.\\d+)"))
                .match(report);
        // Has to come before the conversion: without a match the captured text is empty, which
        // converts to 0 and would pass the limit below.
        QVERIFY2(level.hasMatch(), qPrintable(report));
        // The scale runs from 0 to 10 and lower means less exposed, so 4.0 still passes and 4.1
        // fails.
        QVERIFY2(level.captured(1).toDouble() <= 4.0, qPrintable(report));
    }

    // Enabled in a throwaway root as the package's scripts enable it: started at boot, and the
    // name the bus activates through systemd.
    void enablingMakesTheBootAndActivationLinks() {
        const QString systemctl = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
        if (systemctl.isEmpty()) QSKIP("systemctl is not installed");
        QTemporaryDir root;
        // QFile::copy creates no folders, so the unit's folder has to exist first.
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("lib/systemd/system"))));
        QVERIFY(QFile::copy(installed("lib/systemd/system/pelmora-tunneld.service"),
                            root.filePath(QStringLiteral("lib/systemd/system/pelmora-tunneld.service"))));
        // With --root, systemctl edits links below that folder and talks to no running systemd, so
        // this machine's units stay as they are.
        run(systemctl, {QStringLiteral("--root=") + root.path(), QStringLiteral("enable"),
                        QStringLiteral("pelmora-tunneld.service")});
        QVERIFY(!QTest::currentTestFailed());
        // The links must name the unit as the finished system sees it, without the temporary root
        // in front, or they would lead nowhere once that root is the real one.
        const QString target = QStringLiteral("/lib/systemd/system/pelmora-tunneld.service");
        QCOMPARE(linkText(root.filePath(
                     QStringLiteral("etc/systemd/system/multi-user.target.wants/pelmora-tunneld.service"))),
                 target);
        // The bus asks systemd for a unit by this alias, which is made from the bus name.
        QCOMPARE(linkText(root.filePath(QStringLiteral("etc/systemd/system/dbus-") +
                                        QLatin1String(TunnelBus::serviceName) + QStringLiteral(".service"))),
                 target);
        run(systemctl, {QStringLiteral("--root=") + root.path(), QStringLiteral("disable"),
                        QStringLiteral("pelmora-tunneld.service")});
        QVERIFY(!QFileInfo::exists(root.filePath(
            QStringLiteral("etc/systemd/system/multi-user.target.wants/pelmora-tunneld.service"))));
    }

    // Each action the service asks for: no password for the user at the machine, an administrator's
    // for anyone else.
    void thePolicyLetsOnlyTheActiveSessionWithoutPassword() {
        QFile policy(
            installed(PELMORA_INSTALL_DATADIR "/polkit-1/actions/com.brantlow.dovuvevude.tunnel.policy"));
        QVERIFY(policy.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&policy);
        // A QMap keeps its keys sorted, so the comparison of the keys below depends on their
        // alphabetical order and not on their order in the policy.
        QMap<QString, QStringList> defaults;
        QString action;
        // Remembers the latest action's id and files each permission under it as "kind=value", in
        // document order. An action without any of the three permissions never enters the map and
        // so shows up as missing.
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement()) continue;
            if (xml.name() == QLatin1String("action"))
                action = xml.attributes().value(QLatin1String("id")).toString();
            for (const char* kind : {"allow_any", "allow_inactive", "allow_active"})
                if (xml.name() == QLatin1String(kind))
                    defaults[action] << QLatin1String(kind) + QLatin1Char('=') + xml.readElementText();
        }
        // The loop ends on malformed XML as well as at the end of the document, and this tells the
        // two apart.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        const QStringList expected{"allow_any=auth_admin", "allow_inactive=auth_admin", "allow_active=yes"};
        // Compares the complete list, so an action added to the policy alone fails just as a
        // missing one does.
        QCOMPARE(defaults.keys(), (QStringList{QLatin1String(TunnelBus::controlAction),
                                               QLatin1String(TunnelBus::killSwitchAction)}));
        for (const QStringList& found : std::as_const(defaults))
            QCOMPARE(found, expected);
    }

    void theServiceLoadsNoGuiLibraryAndHasNoSearchPath() {
        const QString helper = installed(PELMORA_INSTALL_SERVICE_DIR "/pelmora-tunneld");
        const QString dynamic = run(QStringLiteral("readelf"), {QStringLiteral("-d"), helper});
        // The service runs as root, and a built-in search path would let the libraries of that
        // folder run as root too. RPATH and RUNPATH are the older and the newer form of the same
        // entry.
        QVERIFY2(!dynamic.contains(QLatin1String("RUNPATH")) && !dynamic.contains(QLatin1String("RPATH")),
                 qPrintable(dynamic));
        // ldd also follows the libraries that other libraries need, so one pulled in indirectly is
        // seen as well.
        const QString libraries = run(QStringLiteral("ldd"), {helper});
        // Proves that there is a real listing to look at; an empty text would pass the search for
        // forbidden names.
        QVERIFY2(libraries.contains(QLatin1String("libQt6Core.so")), qPrintable(libraries));
        // Matches the start of a library's name, so libQt6Network.so.6 is caught while
        // libQt6Core.so.6 is not. The last alternative covers this project's own shared libraries.
        static const QRegularExpression forbidden(QStringLiteral(
            "\\blib(Qt6(Gui|Quick|Qml|Network|QuickControls2|Svg)|qt6keychain|re2|plist|pelmora)"));
        QVERIFY2(!forbidden.match(libraries).hasMatch(), qPrintable(libraries));
    }

    // Installed by root, the service passes the checks for what root runs.
    void theInstalledServiceQualifiesForRoot() {
        if (::geteuid() != 0) QSKIP("only an install made by root is root-owned");
        const QString helper = installed(PELMORA_INSTALL_SERVICE_DIR "/pelmora-tunneld");
        // A successful check hands back the path with its links resolved, so the expected side is
        // resolved in the same way.
        QCOMPARE(HelperPathCheck::resolveForRoot(helper), QFileInfo(helper).canonicalFilePath());
    }

    // The installed app runs on its own: it draws its first frame (and, asked to, quits).
    void theInstalledAppStarts() {
        QTemporaryDir home;
        QProcessEnvironment environment = test_support::isolatedEnvironment(home.path());
        environment.insert(QStringLiteral("PELMORA_BENCH_FIRST_FRAME"), QStringLiteral("1"));
        QProcess app;
        app.setProcessEnvironment(environment);
        app.start(installed(PELMORA_INSTALL_BINDIR "/pelmora-vpn"), {});
        // Waiting for the end is enough because the app is asked to quit after the frame; one that
        // stays open runs into the time limit and fails here.
        QVERIFY2(app.waitForFinished(toolTimeoutMs), "the installed app did not draw its first frame");
        const QByteArray error = app.readAllStandardError();
        QVERIFY2(app.exitStatus() == QProcess::NormalExit && app.exitCode() == 0, error.constData());
        // A zero exit alone is not enough, since the app could quit before drawing; the printed
        // time is the sign that a frame was shown.
        QVERIFY2(app.readAllStandardOutput().startsWith("first_frame_monotonic_ns="), error.constData());
    }

    // The programs find the application library beside the install, not in the build folder.
    void theProgramsLoadTheInstalledLibrary_data() {
        QTest::addColumn<QString>("program");
        QTest::newRow("app") << installed(PELMORA_INSTALL_BINDIR "/pelmora-vpn");
        QTest::newRow("cli") << installed(PELMORA_INSTALL_BINDIR "/pelmora-cli");
    }

    void theProgramsLoadTheInstalledLibrary() {
        QFETCH(QString, program);
        const QString libraries = run(QStringLiteral("ldd"), {program});
        // Takes the path between the arrow and the next space. For "=> not found" it captures
        // "not", which resolves to no file, so the comparison below fails as it should.
        static const QRegularExpression found(QStringLiteral("libpelmora_app\\.so => (\\S+)"));
        const QRegularExpressionMatch match = found.match(libraries);
        QVERIFY2(match.hasMatch(), qPrintable(libraries));
        // Both sides are resolved first, because a library found relative to the program can come
        // with ".." in its path and would differ as plain text.
        QCOMPARE(
            QFileInfo(match.captured(1)).canonicalFilePath(),
            QFileInfo(installed(PELMORA_INSTALL_PRIVATE_LIBDIR "/libpelmora_app.so")).canonicalFilePath());
    }
};

// No GUI application is needed in this process: the app under test runs as a process of its own.
QTEST_GUILESS_MAIN(TestInstall)

#include "tst_install.moc"
