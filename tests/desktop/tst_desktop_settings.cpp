// The desktop's settings: the autostart entry written and removed, when --hidden hides the
// window, and the settings rows.
#include "desktop/autostart_entry.h"
#include "desktop/desktop_settings.h"
#include "desktop_presence.h"
#include "support/qml_fixture.h"
#include "support/screenshot.h"

#include <QAccessible>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// Tests the stored settings, the decision to start hidden and the rows that show them, with no
// status area involved. The autostart and startsHidden tests each build their own DesktopSettings
// in a temporary folder, so they share nothing. settingsRows() instead loads the QML section,
// finds its check boxes through the accessibility tree and presses one, which changes the shared
// DesktopSettings::instance() and so has to be undone at the end.
class DesktopSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void autostartEntryWrittenAndRemoved() {
        QTemporaryDir config;
        DesktopSettings settings(PreferencesFile(config.filePath(QStringLiteral("p.ini"))),
                                 AutostartEntry(config.filePath(QStringLiteral("autostart"))));
        QVERIFY(!settings.startAtLogin());
        // Created after the first read and before the first change, so it counts one signal for
        // switching on and a second for switching off.
        QSignalSpy changed(&settings, &DesktopSettings::startAtLoginChanged);
        settings.setStartAtLogin(true);
        QCOMPARE(changed.size(), 1);
        const QString path = config.filePath(QStringLiteral("autostart/com.brantlow.dovuvevude.desktop"));
        QFile entry(path);
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
        QVERIFY(lines.contains(QStringLiteral("Exec=pelmora-vpn --hidden")));
        QVERIFY(lines.contains(QStringLiteral("Name=Pelmora VPN")));
        QVERIFY(lines.contains(QStringLiteral("Icon=com.brantlow.dovuvevude")));
        // contains() above would accept a second, different Exec line; the count rules that out.
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^Exec="))).size(), 1);
        QProcess validate;
        // Needs the desktop-file-validate tool on the machine; if it is missing, the wait returns
        // false and the test fails.
        validate.start(QStringLiteral("desktop-file-validate"), {path});
        QVERIFY(validate.waitForFinished(15000));
        QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());
        QVERIFY(settings.startAtLogin());
        settings.setStartAtLogin(false);
        QCOMPARE(changed.size(), 2);
        // The file and the property are checked separately, since the entry must be gone from disk
        // and not merely reported as off.
        QVERIFY(!QFile::exists(path));
        QVERIFY(!settings.startAtLogin());
    }

    void defaultAutostartFolderIsTheUsersConfig() {
        // Compares text only, so the folder need not exist. The variable may be the one
        // DesktopTest set, as that test runs earlier in the same process.
        QCOMPARE(AutostartEntry::defaultFolder(),
                 qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart"));
    }

    void startsHidden_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("keepRunning");
        QTest::addColumn<bool>("statusArea");
        QTest::addColumn<bool>("hidden");
        const QStringList hiddenArgs{QStringLiteral("pelmora-vpn"), QStringLiteral("--hidden")};
        // Hiding takes all three conditions. This row meets them, and each row below takes away
        // exactly one, so a condition that is ignored fails its own row.
        QTest::newRow("hidden, kept, status area") << hiddenArgs << true << true << true;
        QTest::newRow("not kept running") << hiddenArgs << false << true << false;
        QTest::newRow("no status area") << hiddenArgs << true << false << false;
        QTest::newRow("no --hidden") << QStringList{QStringLiteral("pelmora-vpn")} << true << true << false;
    }

    void startsHidden() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, keepRunning);
        QFETCH(bool, statusArea);
        QFETCH(bool, hidden);
        QTemporaryDir config;
        DesktopSettings settings(PreferencesFile(config.filePath(QStringLiteral("p.ini"))),
                                 AutostartEntry(config.filePath(QStringLiteral("autostart"))));
        settings.setKeepRunning(keepRunning);
        // The presence of a status area is passed in as a value, so no bus is needed here.
        QCOMPARE(DesktopPresence::startsHidden(arguments, settings, statusArea), hidden);
    }

    void settingsRows() {
        testing::QmlFixture fixture;
        QObject* rows = fixture.loadInline("Rectangle { color: Theme.pageBackground\n"
                                           "  Column { x: Units.spacingXl; y: Units.spacingXl; "
                                           "width: parent.width - 2 * x; DesktopSettingsSection {} } }");
        QVERIFY(rows);
        QVERIFY(fixture.waitForFrame());
        QStringList names;
        QAccessibleInterface* keep = nullptr;
        // A std::function because the lambda has to call itself by name. It visits a node before
        // its children, so names follow the order of the tree.
        const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
            if (!node) return;
            if (node->role() == QAccessible::CheckBox) {
                names << node->text(QAccessible::Name);
                // The size is 1 only just after the first check box was added; the comparison
                // below proves that this is the keep-running row.
                if (names.size() == 1) keep = node;
            }
            for (int i = 0; i < node->childCount(); ++i)
                walk(node->child(i));
        };
        walk(QAccessible::queryAccessibleInterface(fixture.window()));
        QCOMPARE(names,
                 (QStringList{QStringLiteral("Keep running in the status area when the window is closed"),
                              QStringLiteral("Notifications"),
                              QStringLiteral("Start Pelmora VPN when you log in")}));
        QVERIFY(!testing::saveScreenshot(fixture.window(), QStringLiteral("desktop_settings_rows_1180x760"))
                     .isEmpty());
        fixture.window()->resize(430, 900);
        // The root item is resized along with the window so that the rows are laid out again for
        // the narrow width.
        fixture.rootItem()->setSize(QSizeF(430, 900));
        QVERIFY(fixture.waitForFrame());
        QVERIFY(!testing::saveScreenshot(fixture.window(), QStringLiteral("desktop_settings_rows_430x900"))
                     .isEmpty());
        const bool before = DesktopSettings::instance().keepRunning();
        keep->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Read straight after the press without polling, so the row has to change the setting at
        // once.
        QCOMPARE(DesktopSettings::instance().keepRunning(), !before);
        // The instance is shared by the process, so its earlier value is put back.
        DesktopSettings::instance().setKeepRunning(before);
    }
};

std::unique_ptr<QObject> makeDesktopSettingsTest() {
    return std::make_unique<DesktopSettingsTest>();
}

#include "tst_desktop_settings.moc"
