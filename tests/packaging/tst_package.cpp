// The .deb: CPack builds it from this build, it is unpacked with dpkg-deb -x into a throwaway
// root (never installed on this machine), its files and relations are read back, the desktop
// entry, the AppStream metainfo and lintian pass, and the unpacked app draws its first frame.
#include "build_config.h"
#include "support/isolated_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

constexpr int toolTimeoutMs = 300000;

struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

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

// Kept beside the build for the release notes: the listing and the checkers' words.
void keep(const QString& name, const QString& text) {
    const QString folder = QStringLiteral(PELMORA_BINARY_DIR "/package-report");
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
}

} // namespace

class TestPackage : public QObject {
    Q_OBJECT

    QTemporaryDir m_work;
    QString m_deb;

    QString unpacked(const char* relative) const {
        return m_work.filePath(QStringLiteral("root/") + QString::fromUtf8(relative));
    }

    QString field(const char* name) const {
        return run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QString::fromLatin1(name)})
            .out.trimmed();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_work.isValid());
        const Result packed =
            run(QStringLiteral(PELMORA_CPACK_COMMAND),
                {QStringLiteral("--config"), QStringLiteral(PELMORA_BINARY_DIR "/CPackConfig.cmake"),
                 QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"),
                 m_work.filePath(QStringLiteral("out"))});
        QVERIFY2(packed.exitCode == 0, qPrintable(packed.out + packed.err));
        const QStringList debs =
            QDir(m_work.filePath(QStringLiteral("out"))).entryList({QStringLiteral("*.deb")});
        QCOMPARE(debs.size(), 1);
        m_deb = m_work.filePath(QStringLiteral("out/") + debs.first());
        const Result listing = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_deb});
        QCOMPARE(listing.exitCode, 0);
        keep(QStringLiteral("contents.txt"), listing.out);
        keep(QStringLiteral("control.txt"),
             run(QStringLiteral("dpkg-deb"), {QStringLiteral("-I"), m_deb}).out);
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
        QCOMPARE(QFileInfo(path).isExecutable(), program);
    }

    // Everything in the package belongs to root, and nothing is writable by others.
    void filesAreRootOwned() {
        const Result listing = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_deb});
        for (const QString& line : listing.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            QVERIFY2(line.section(QLatin1Char(' '), 1, 1, QString::SectionSkipEmpty) ==
                         QLatin1String("root/root"),
                     qPrintable(line));
            QVERIFY2(line.at(8) != QLatin1Char('w'), qPrintable(line));
        }
    }

    void relations() {
        const QString depends = field("Depends");
        for (const char* name :
             {"wireguard-tools", "iproute2", "dbus", "polkitd", "nftables", "libqt6core6", "libqt6quick6",
              "libc6", "libqt6widgets6", "qml6-module-qtquick-controls", "fonts-inter"})
            QVERIFY2(QRegularExpression(QStringLiteral("(^|, )%1\\b").arg(QString::fromLatin1(name)))
                         .match(depends)
                         .hasMatch(),
                     qPrintable(depends));
        // The service asks polkit over the bus; nothing runs through pkexec any more.
        QVERIFY2(!depends.contains(QLatin1String("pkexec")), qPrintable(depends));
        QVERIFY(field("Recommends").split(QStringLiteral(", ")).contains(QStringLiteral("wireguard-go")));
        QCOMPARE(field("Package"), QStringLiteral("pelmora-vpn"));
    }

    // The maintainer scripts, run against a throwaway root (DPKG_ROOT) with stand-ins for systemctl
    // and the service that note each call: what each step asks of systemd and of the service.
    void maintainerScripts_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("systemdRuns");
        QTest::addColumn<QStringList>("calls");
        const QString unit = QStringLiteral("pelmora-tunneld.service");
        const QString root = QStringLiteral("--root=ROOT");
        QTest::newRow("install, systemd running")
            << "postinst"
            << "configure" << true
            << QStringList{"systemctl " + root + " enable " + unit, "systemctl daemon-reload",
                           "systemctl reload dbus.service", "systemctl restart " + unit};
        QTest::newRow("install into an image")
            << "postinst"
            << "configure" << false << QStringList{"systemctl " + root + " enable " + unit};
        QTest::newRow("removal") << "prerm"
                                 << "remove" << true
                                 << QStringList{"systemctl stop " + unit, "tunneld --clean-up"};
        QTest::newRow("removal from an image") << "prerm"
                                               << "remove" << false << QStringList{"tunneld --clean-up"};
        QTest::newRow("upgrade keeps the tunnel") << "prerm"
                                                  << "upgrade" << true << QStringList{};
        QTest::newRow("after removal")
            << "postrm"
            << "remove" << true
            << QStringList{"systemctl " + root + " disable " + unit, "systemctl daemon-reload"};
        QTest::newRow("purge") << "postrm"
                               << "purge" << true << QStringList{};
    }

    void maintainerScripts() {
        QFETCH(QString, script);
        QFETCH(QString, argument);
        QFETCH(bool, systemdRuns);
        QFETCH(QStringList, calls);
        QTemporaryDir scratch;
        const QString control = scratch.filePath(QStringLiteral("control"));
        QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-e"), m_deb, control}).exitCode, 0);
        const QString root = scratch.filePath(QStringLiteral("root"));
        const QString log = scratch.filePath(QStringLiteral("calls.log"));
        const auto standIn = [&log](const QString& path, const QString& name) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly)) return false;
            file.write(QStringLiteral("#!/bin/sh\necho \"%1 $*\" >> '%2'\n").arg(name, log).toUtf8());
            file.close();
            return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
        };
        QVERIFY(standIn(scratch.filePath(QStringLiteral("bin/systemctl")), QStringLiteral("systemctl")));
        QVERIFY(standIn(root + QStringLiteral(PELMORA_INSTALLED_SERVICE), QStringLiteral("tunneld")));
        if (systemdRuns) QVERIFY(QDir().mkpath(root + QStringLiteral("/run/systemd/system")));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/var/lib/pelmora-tunneld")));

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DPKG_ROOT"), root);
        env.insert(QStringLiteral("PATH"),
                   scratch.filePath(QStringLiteral("bin")) + QStringLiteral(":/usr/bin:/bin"));
        process.setProcessEnvironment(env);
        process.start(control + QLatin1Char('/') + script, {argument});
        QVERIFY(process.waitForFinished(30000));
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 process.readAllStandardError().constData());
        QFile noted(log);
        QStringList seen;
        if (noted.open(QIODevice::ReadOnly))
            seen = QString::fromUtf8(noted.readAll())
                       .replace(root, QStringLiteral("ROOT"))
                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(seen, calls);
        QCOMPARE(QFileInfo::exists(root + QStringLiteral("/var/lib/pelmora-tunneld")),
                 argument != QLatin1String("purge"));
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
        // The scheme handler, and "Open with" for files to scan (several at once).
        QVERIFY(text.contains(QLatin1String("\nMimeType=x-scheme-handler/dovuvevude;")));
        QVERIFY(text.contains(QLatin1String("\nExec=pelmora-vpn %U\n")));
    }

    void metainfoValidatesAndNamesTheSiteScreenshots() {
        const QString metainfo = unpacked("usr/share/metainfo/com.brantlow.dovuvevude.metainfo.xml");
        const Result checked =
            run(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                                 QStringLiteral("--explain"), metainfo});
        keep(QStringLiteral("appstreamcli.txt"), checked.out + checked.err);
        QVERIFY2(checked.exitCode == 0, qPrintable(checked.out + checked.err));
        QFile file(metainfo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QStringList images;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("image"))
                images << xml.readElementText();
        QVERIFY(!xml.hasError());
        QVERIFY(images.size() >= 5);
        for (const QString& image : std::as_const(images))
            QVERIFY2(image.startsWith(QStringLiteral(PELMORA_DEFAULT_SITE_URL "/screenshots/")) &&
                         image.startsWith(QLatin1String("https://")),
                     qPrintable(image));
    }

    void lintianFindsNoError() {
        const Result checked = run(QStringLiteral("lintian"),
                                   {QStringLiteral("--allow-root"), QStringLiteral("--tag-display-limit"),
                                    QStringLiteral("0"), m_deb});
        keep(QStringLiteral("lintian.txt"), checked.out + checked.err);
        QVERIFY2(checked.exitCode >= 0, "lintian did not finish");
        static const QRegularExpression error(QStringLiteral("^E: "), QRegularExpression::MultilineOption);
        QVERIFY2(!error.match(checked.out).hasMatch(), qPrintable(checked.out));
    }

    void theHelperHasNoSearchPathAndTheAppFindsItsLibrary() {
        const Result helper =
            run(QStringLiteral("readelf"),
                {QStringLiteral("-d"), unpacked("usr/libexec/pelmora-vpn/pelmora-tunneld")});
        QVERIFY(!helper.out.contains(QLatin1String("RUNPATH")) &&
                !helper.out.contains(QLatin1String("RPATH")));
        const Result app =
            run(QStringLiteral("readelf"), {QStringLiteral("-d"), unpacked("usr/bin/pelmora-vpn")});
        QVERIFY2(app.out.contains(QLatin1String("[$ORIGIN/")), qPrintable(app.out));
        const Result libraries = run(QStringLiteral("ldd"), {unpacked("usr/bin/pelmora-vpn")});
        static const QRegularExpression found(QStringLiteral("libpelmora_app\\.so => (\\S+)"));
        const QRegularExpressionMatch match = found.match(libraries.out);
        QVERIFY2(match.hasMatch(), qPrintable(libraries.out));
        QCOMPARE(
            QFileInfo(match.captured(1)).canonicalFilePath(),
            QFileInfo(unpacked(PELMORA_INSTALL_PRIVATE_LIBDIR "/libpelmora_app.so")).canonicalFilePath());
    }

    void theUnpackedAppDrawsItsFirstFrame() {
        QTemporaryDir home;
        QProcessEnvironment environment = test_support::isolatedEnvironment(home.path());
        environment.insert(QStringLiteral("PELMORA_BENCH_FIRST_FRAME"), QStringLiteral("1"));
        QProcess app;
        app.setProcessEnvironment(environment);
        app.start(unpacked("usr/bin/pelmora-vpn"), {});
        QVERIFY2(app.waitForFinished(toolTimeoutMs), "the unpacked app did not draw its first frame");
        const QByteArray error = app.readAllStandardError();
        QVERIFY2(app.exitStatus() == QProcess::NormalExit && app.exitCode() == 0, error.constData());
        QVERIFY2(app.readAllStandardOutput().startsWith("first_frame_monotonic_ns="), error.constData());
    }
};

QTEST_GUILESS_MAIN(TestPackage)

#include "tst_package.moc"
