// `cmake --install` of this build into a fresh prefix lays out a system install: the programs,
// the root-run helper (Qt Core only, no search path of its own), its polkit policy and the
// desktop entry.
#include "build_config.h"
#include "helper_path_check.h"
#include "support/isolated_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <unistd.h>

namespace {

// Two minutes, applied to each tool run and to the start of the installed app.
constexpr int toolTimeoutMs = 120000;

// Returns the program's standard output. A timeout, a failed start, a crash or a non-zero exit
// marks the running test as failed, but qFail does not leave the caller: the output so far is
// still returned and the caller's next lines run.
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

} // namespace

// One install, made in initTestCase, serves every case; the cases only read from it. The temporary
// folder is removed together with this object.
class TestInstall : public QObject {
    Q_OBJECT

    QTemporaryDir m_prefix;

    // The path must be relative, since QTemporaryDir::filePath gives an empty string for an
    // absolute one.
    QString installed(const char* relative) const { return m_prefix.filePath(QString::fromUtf8(relative)); }

private slots:
    void initTestCase() {
        QVERIFY(m_prefix.isValid());
        run(QStringLiteral(PELMORA_CMAKE_COMMAND),
            {QStringLiteral("--install"), QStringLiteral(PELMORA_BINARY_DIR), QStringLiteral("--prefix"),
             m_prefix.path()});
        // run() records a failure without returning from here, so this check ends the setup. QTest
        // then skips the cases, which would otherwise look into an empty prefix.
        QVERIFY(!QTest::currentTestFailed());
    }

    // QTest calls this after initTestCase, so the prefix is already filled. The second column is
    // the expected executable bit.
    void laysOutTheSystemFiles_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("program");
        QTest::newRow("app") << installed(PELMORA_INSTALL_BINDIR "/pelmora-vpn") << true;
        QTest::newRow("cli") << installed(PELMORA_INSTALL_BINDIR "/pelmora-cli") << true;
        QTest::newRow("helper") << installed(PELMORA_INSTALL_HELPER_DIR "/pelmora-tunnel-helper") << true;
        QTest::newRow("app library") << installed(PELMORA_INSTALL_PRIVATE_LIBDIR "/libpelmora_app.so")
                                     << false;
        QTest::newRow("policy") << installed(PELMORA_INSTALL_DATADIR
                                             "/polkit-1/actions/com.brantlow.dovuvevude.tunnel-helper.policy")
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
        // Checked both ways: a program has to be executable, and the library, policy, desktop
        // entry and icon must not be.
        QCOMPARE(info.isExecutable(), program);
        QVERIFY2(!(info.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther)),
                 qPrintable(path));
    }

    // The development backend is a tool for this tree, not part of a system install.
    void leavesTheDevelopmentServerOut() {
        QVERIFY(!QFileInfo::exists(installed(PELMORA_INSTALL_BINDIR "/pelmora-devserver")));
    }

    // Collects every exec.path annotation and compares the whole list, so a missing one, a second
    // one or another path each fail. The expected value is the configured location, not the copy
    // under the temporary prefix.
    void thePolicyNamesTheInstalledHelper() {
        QFile policy(installed(PELMORA_INSTALL_DATADIR
                               "/polkit-1/actions/com.brantlow.dovuvevude.tunnel-helper.policy"));
        QVERIFY(policy.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&policy);
        QStringList paths;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("annotate") &&
                xml.attributes().value(QLatin1String("key")) ==
                    QLatin1String("org.freedesktop.policykit.exec.path"))
                paths << xml.readElementText();
        }
        // The loop also ends on malformed XML, because atEnd() is true after an error. Without
        // this check, a file broken after the annotation would pass.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(paths, QStringList{QStringLiteral(PELMORA_INSTALLED_HELPER)});
    }

    void theHelperLoadsNoGuiLibraryAndHasNoSearchPath() {
        const QString helper = installed(PELMORA_INSTALL_HELPER_DIR "/pelmora-tunnel-helper");
        const QString dynamic = run(QStringLiteral("readelf"), {QStringLiteral("-d"), helper});
        // Both tags are looked for because "RUNPATH" does not contain "RPATH" as a substring.
        QVERIFY2(!dynamic.contains(QLatin1String("RUNPATH")) && !dynamic.contains(QLatin1String("RPATH")),
                 qPrintable(dynamic));
        // ldd resolves indirect dependencies too, so a forbidden library pulled in by another one
        // is also caught.
        const QString libraries = run(QStringLiteral("ldd"), {helper});
        QVERIFY2(libraries.contains(QLatin1String("libQt6Core.so")), qPrintable(libraries));
        // There is no boundary after the name, so each entry matches as a prefix: "pelmora"
        // catches libpelmora_app.so, while libQt6Core.so matches nothing in the list.
        static const QRegularExpression forbidden(QStringLiteral(
            "\\blib(Qt6(Gui|Quick|Qml|Network|QuickControls2|Svg|DBus)|qt6keychain|re2|plist|pelmora)"));
        QVERIFY2(!forbidden.match(libraries).hasMatch(), qPrintable(libraries));
    }

    // Installed by root, the helper passes the checks the app makes before running it as root.
    void theInstalledHelperQualifiesForRoot() {
        if (::geteuid() != 0) QSKIP("only an install made by root is root-owned");
        const QString helper = installed(PELMORA_INSTALL_HELPER_DIR "/pelmora-tunnel-helper");
        // The expected path is made canonical because the temporary folder may be reached through
        // a symbolic link.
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
        // waitForFinished is also false when the program could not be started, so that case ends
        // here too.
        QVERIFY2(app.waitForFinished(toolTimeoutMs), "the installed app did not draw its first frame");
        const QByteArray error = app.readAllStandardError();
        QVERIFY2(app.exitStatus() == QProcess::NormalExit && app.exitCode() == 0, error.constData());
        // Only the prefix of the output is compared, because the time after it differs from run to
        // run.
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
        // In a line such as "libpelmora_app.so => /some/dir/libpelmora_app.so (0x...)" the group
        // takes the path up to the next blank. For "=> not found" it takes "not", which does not
        // resolve to the installed file.
        static const QRegularExpression found(QStringLiteral("libpelmora_app\\.so => (\\S+)"));
        const QRegularExpressionMatch match = found.match(libraries);
        QVERIFY2(match.hasMatch(), qPrintable(libraries));
        // Both sides are made canonical, since the loader may report a path with ".." steps or
        // links in it.
        QCOMPARE(
            QFileInfo(match.captured(1)).canonicalFilePath(),
            QFileInfo(installed(PELMORA_INSTALL_PRIVATE_LIBDIR "/libpelmora_app.so")).canonicalFilePath());
    }
};

// The test itself needs only a QCoreApplication; the app it starts is a separate process.
QTEST_GUILESS_MAIN(TestInstall)

#include "tst_install.moc"
