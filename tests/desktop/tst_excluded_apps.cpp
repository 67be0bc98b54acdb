// The apps outside the VPN on the app's side: desktop entries read as a menu shows them (program
// line, icon, which entry wins), the launcher entries written for chosen apps (read back, their
// program line starts the same program through the CLI), the choice kept, and a refusal of the
// service shown when an app is started. The CLI is a stand-in script here; the real start is
// tested end to end in tests/e2e.
#include "desktop/desktop_apps.h"
#include "desktop/excluded_apps.h"
#include "ui/snack_bar.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Makes the parent folders first, so a test can name a nested path in an empty temporary folder.
// The file is closed when `file` goes out of scope, so its text is on disk before the caller goes
// on.
void write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class ExcludedAppsTest : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
    void entriesAMenuShows_data();
    void entriesAMenuShows();
    void installedAppsOfEveryFolder();
    void launcherEntriesFollowTheChoice();
    void refusalIsShown();
};

void ExcludedAppsTest::commandLine_data() {
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QStringList>("command"); // empty: refused
    QTest::newRow("field code dropped") << "firefox %u" << QStringList{"firefox"};
    // The program line reads "/opt/My App/run" --flag %F. The quotes keep the space inside one
    // argument, and the file list code at the end leaves no empty argument behind.
    QTest::newRow("quoted path") << "\"/opt/My App/run\" --flag %F"
                                 << QStringList{"/opt/My App/run", "--flag"};
    // The program line reads sh -c "echo \"hi\" \$HOME". Each backslash goes and the character
    // after it stays, so the last argument holds a plain $HOME that is not expanded here.
    QTest::newRow("escapes inside quotes")
        << "sh -c \"echo \\\"hi\\\" \\$HOME\"" << QStringList{"sh", "-c", "echo \"hi\" $HOME"};
    // Two percent signs stand for one, while %i is dropped like the other field codes and not
    // replaced by an icon.
    QTest::newRow("literal percent") << "printf 100%% %i" << QStringList{"printf", "100%"};
    // An open quote refuses the whole line; the part before it, "run", is not used alone.
    QTest::newRow("open quote") << "run \"half" << QStringList{};
    QTest::newRow("only a field code") << "%f" << QStringList{};
}

void ExcludedAppsTest::commandLine() {
    QFETCH(QString, exec);
    QFETCH(QStringList, command);
    // A refusal arrives as an empty optional and is turned into an empty list, which is what the
    // refused rows hold.
    QCOMPARE(DesktopApps::commandOf(exec).value_or(QStringList()), command);
}

void ExcludedAppsTest::entriesAMenuShows_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("name"); // empty: not shown
    // Ends with a line break, so a row can append further keys to the same group.
    const QByteArray app = "[Desktop Entry]\nType=Application\nName=Bank\nExec=bank\n";
    QTest::newRow("application") << app << "Bank";
    QTest::newRow("hidden from menus") << app + "NoDisplay=true\n" << QString();
    QTest::newRow("deleted") << app + "Hidden=true\n" << QString();
    QTest::newRow("a link") << QByteArray("[Desktop Entry]\nType=Link\nName=Site\nURL=https://x\n")
                            << QString();
    QTest::newRow("no program") << QByteArray("[Desktop Entry]\nType=Application\nName=Bank\n") << QString();
    // Name and NoDisplay appear again in a second group. A parser that read on past the first
    // group would call the app "New" or hide it.
    QTest::newRow("an action's keys stay its own")
        << QByteArray(
               "[Desktop Entry]\nType=Application\nName=Bank\nExec=bank\n[Desktop Action new]\nName=New\n"
               "NoDisplay=true\n")
        << "Bank";
}

void ExcludedAppsTest::entriesAMenuShows() {
    QFETCH(QByteArray, text);
    QFETCH(QString, name);
    const std::optional<DesktopApp> app = DesktopApps::parse(QStringLiteral("bank.desktop"), text);
    QCOMPARE(app ? app->name : QString(), name);
}

void ExcludedAppsTest::installedAppsOfEveryFolder() {
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    const QString system = dir.filePath("system");
    write(system + "/applications/bank.desktop",
          "[Desktop Entry]\nType=Application\nName=Bank\nExec=bank\nIcon=bank\n");
    // The same id in the user's folder wins over the system's.
    write(home + "/applications/bank.desktop",
          "[Desktop Entry]\nType=Application\nName=My Bank\nExec=mybank\nIcon=bank\n");
    write(system + "/applications/atlas.desktop",
          "[Desktop Entry]\nType=Application\nName=Atlas\nExec=atlas\nIcon=atlas\n");
    // Carries the prefix handed to installed() below, so it is left out and the count is two, not
    // three.
    write(system + "/applications/com.brantlow.dovuvevude.outside-bank.desktop",
          "[Desktop Entry]\nType=Application\nName=Bank (outside VPN)\nExec=x\n");
    // One icon lies in the theme folder and one in pixmaps, both under the system folder. "My
    // Bank" comes from the user's folder and still has to find its icon here.
    write(system + "/icons/hicolor/scalable/apps/bank.svg", "<svg/>");
    write(system + "/pixmaps/atlas.png", "png");
    const QList<DesktopApp> apps =
        DesktopApps::installed({home, system}, QLatin1String(ExcludedApps::launcherPrefix));
    QCOMPARE(apps.size(), 2);
    QCOMPARE(apps.at(0).name, QStringLiteral("Atlas"));
    QCOMPARE(apps.at(0).iconPath, system + "/pixmaps/atlas.png");
    QCOMPARE(apps.at(1).name, QStringLiteral("My Bank"));
    QCOMPARE(apps.at(1).command, QStringList{"mybank"});
    QCOMPARE(apps.at(1).iconPath, system + "/icons/hicolor/scalable/apps/bank.svg");
}

void ExcludedAppsTest::launcherEntriesFollowTheChoice() {
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    // Unescaped, the arguments are /opt/Print Tool/run, --say and a "b" $c 5%. They hold a space,
    // quotes, a dollar and a percent sign, each of which the launcher's own program line has to
    // escape again.
    write(data + "/applications/tool.desktop",
          "[Desktop Entry]\nType=Application\nName=Print Tool\nExec=\"/opt/Print Tool/run\" --say \"a "
          "\\\"b\\\" $c 5%%\" %U\n");
    const QString preferences = dir.filePath("prefs.ini");
    const QString cli = QStringLiteral("/usr/bin/pelmora-cli");
    const QString launcher = data + "/applications/com.brantlow.dovuvevude.outside-tool.desktop";
    {
        // The block ends this object before `again` is made, so the second one can only start from
        // what is on disk.
        ExcludedApps apps{PreferencesFile(preferences), {data}, cli};
        QCOMPARE(apps.available().size(), 1);
        QCOMPARE(apps.chosen().size(), 0);
        apps.setChosen(QStringLiteral("tool.desktop"), true);
        QCOMPARE(apps.chosen().size(), 1);
    }
    QFile entry(launcher);
    QVERIFY(entry.open(QIODevice::ReadOnly));
    // Read back with the same parser that reads installed entries, so a missing escape in the
    // written line would show as a changed argument.
    const std::optional<DesktopApp> written =
        DesktopApps::parse(QStringLiteral("x.desktop"), entry.readAll());
    QVERIFY(written);
    QCOMPARE(written->name, QStringLiteral("Print Tool (outside VPN)"));
    // The two dashes end the CLI's own options, so --say reaches the program. The %U of the source
    // entry is gone.
    QCOMPARE(written->command,
             (QStringList{cli, "exclude", "--", "/opt/Print Tool/run", "--say", "a \"b\" $c 5%"}));
    // The choice is kept; dropping it removes the entry, and the launchers never list themselves.
    ExcludedApps again{PreferencesFile(preferences), {data}, cli};
    QCOMPARE(again.available().size(), 1);
    QCOMPARE(again.chosen().size(), 1);
    again.setChosen(QStringLiteral("tool.desktop"), false);
    QVERIFY(!QFileInfo::exists(launcher));
    QCOMPARE(again.chosen().size(), 0);
}

void ExcludedAppsTest::refusalIsShown() {
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    write(data + "/applications/tool.desktop",
          "[Desktop Entry]\nType=Application\nName=Tool\nExec=tool --go\n");
    // Stands in for pelmora-cli: notes each call's arguments (the app also asks for the list of
    // running programs), then refuses as the CLI does.
    const QString cli = dir.filePath("pelmora-cli");
    // %1 becomes the path of the notes file. Each call appends one line, since the app runs the
    // script more than once and an overwrite could lose the call the test looks for.
    write(cli, QStringLiteral(
                   "#!/bin/sh\necho \"$@\" >> '%1'\necho 'pelmora-cli: Apps outside the VPN need nftables, "
                   "which is not installed. Install the nftables package.' >&2\nexit 1\n")
                   .arg(dir.filePath("args"))
                   .toUtf8());
    // A newly written file is not executable, and without this the script could not be started.
    QFile::setPermissions(cli, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ExcludedApps apps{PreferencesFile(dir.filePath("prefs.ini")), {data}, cli};
    const QObject wired;
    SnackBar::instance().showNotices(wired);
    // The spy has to exist before the launch. wait() counts only signals that arrive while it runs
    // the event loop, so the notice must come after launch() has returned.
    QSignalSpy shown(&SnackBar::instance(), &SnackBar::shown);
    apps.launch(QStringLiteral("tool.desktop"));
    QVERIFY2(shown.wait(10000), "no snack bar");
    // The "pelmora-cli: " at the start of the script's error text is cut off, and the app's name
    // from its entry is put in front.
    QCOMPARE(
        shown.first().at(0).toString(),
        QStringLiteral("Could not start Tool: Apps outside the VPN need nftables, which is not installed. "
                       "Install the nftables package."));
    QFile args(dir.filePath("args"));
    QVERIFY(args.open(QIODevice::ReadOnly));
    // Trimming removes the last line break, which would otherwise give an empty call. The test
    // looks for one line among the calls, because their number and order are not fixed.
    const QList<QByteArray> calls = args.readAll().trimmed().split('\n');
    QVERIFY2(calls.contains("exclude -- tool --go"), calls.join(" | ").constData());
}

QTEST_MAIN(ExcludedAppsTest)
#include "tst_excluded_apps.moc"
