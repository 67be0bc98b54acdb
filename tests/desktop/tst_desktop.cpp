// The status icon and notifications, against a fake status area and notification service on a
// private session bus (the real interfaces: StatusNotifierWatcher, com.canonical.dbusmenu,
// org.freedesktop.Notifications) and the xcb platform on Xvfb: the icon's colour, tooltip and menu
// per stage, the notices, a tunnel made by another process, keep-running, and a second launch
// showing a window started hidden.
#include "../cli/cli_runner.h"
#include "backend/brain.h"
#include "desktop/autostart_entry.h"
#include "desktop/desktop_settings.h"
#include "desktop/desktop_texts.h"
#include "desktop_presence.h"
#include "download_guard.h"
#include "platform/app_identity.h"
#include "platform/linux/freedesktop_notifications.h"
#include "platform/linux/status_icon.h"
#include "platform/settings_store.h"
#include "scan/download_check_setting.h"
#include "scan/download_watch.h"
#include "scan/quarantine_store.h"
#include "support/devserver_fixture.h"
#include "support/isolated_environment.h"
#include "support/qml_fixture.h"
#include "support/wait_task.h"
#include "tunnel_backend.h"
#include "tunnel_paths.h"
#include "tunnel_record.h"
#include "ui/dialogs.h"
#include "ui/theme.h"
#include "vpn/kill_switch_setting.h"
#include "vpn/vpn_connection.h"
#include "vpn/vpn_service.h"
#include "wireguard_plugin.h"

#include <QApplication>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// Upper limit, in milliseconds, for the polling checks and process waits below. The QTRY macros
// return as soon as their condition holds, so a generous limit costs time only when a check fails.
constexpr int waitMs = 15000;
// The tooltip and the first menu line are both compared with these texts, the menu line with "
// (off)" added, so they have to match what the icon shows character for character.
const QString protectedGb = QStringLiteral("Protected · United Kingdom");
const QString unprotected = QStringLiteral("Unprotected");
const QString connecting = QStringLiteral("Connecting…");
// ClickMenu finds an entry by its label, so the flag and the two spaces after it are part of the
// key.
const QString recentGb = QStringLiteral("🇬🇧  United Kingdom");
// The standard antivirus test string, which scanners report as malware by agreement. The doubled
// backslash is one byte in the data, 68 bytes in total, and a single changed byte would make it an
// ordinary file.
const QByteArray eicar =
    QByteArrayLiteral("X5O!P%@AP[4\\PZX54(P^)7CC)7}$EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*");

// An unset variable reads as an empty string and so counts as not linux. initTestCase() then sets
// it to "simulated", which leaves the answer the same for the rest of the run.
bool linuxMode() {
    return qEnvironmentVariable("PELMORA_TUNNEL_BACKEND") == QLatin1String("linux");
}

// QColor::name() gives "#rrggbb" and drops the alpha, the form the fake desktop's dotColour is
// compared in: 0xff00ff00 becomes "#00ff00".
QString colourOf(QRgb rgb) {
    return QColor::fromRgba(rgb).name();
}

// Lists one summary for each recorded Notify call, in order of arrival. A notice that replaced an
// earlier one is listed beside it, so the length counts calls and not the notices still on screen.
QStringList summaries(const QJsonObject& snapshot) {
    QStringList list;
    for (const QJsonValue& value : snapshot.value(QStringLiteral("notifications")).toArray())
        list << value.toObject().value(QStringLiteral("summary")).toString();
    return list;
}

// Returns -1 for a program that cannot start, runs past waitMs or crashes, so any value but -1 is
// its own exit code. The command must hold at least the program name, since first() is read
// unconditionally.
int run(const QStringList& command) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(command.first(), command.mid(1));
    if (!process.waitForFinished(waitMs)) return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

// Shares one fake desktop, one dev server and one connection between the tests, while each test
// builds its own presence with startPresence(). What a test changes in the shared objects or in
// the process-wide settings reaches the next one, so tests end by taking the tunnel down or
// reporting disconnected, and cleanup() restores the rest.
class DesktopTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Held by pointer so that it is made inside initTestCase(), after the environment variables
    // are set, and not together with the test object.
    std::unique_ptr<DevServerFixture> m_server;
    // The fake runs as a process of its own. Calls on m_desktop block this thread until the answer
    // comes, and the fake can give it because it has its own event loop.
    QProcess m_fake;
    std::unique_ptr<QDBusInterface> m_desktop;
    std::unique_ptr<VpnConnection> m_connection;
    std::unique_ptr<DesktopSettings> m_settings;
    std::unique_ptr<DesktopPresence> m_presence;
    // The presence's own.
    FreedesktopNotifications* m_notifications = nullptr;
    QQuickWindow m_window;
    QString m_interface;

    // Makes a new round trip on each call, so values that must belong to the same moment should be
    // read from one returned object. Text that is no JSON object parses to an empty one: lookups
    // then give empty values, and a polling check just tries again.
    QJsonObject snapshot() {
        const QDBusReply<QString> reply = m_desktop->call(QStringLiteral("Snapshot"));
        return QJsonDocument::fromJson(reply.value().toUtf8()).object();
    }

    QString toolTip() { return snapshot()[QStringLiteral("toolTip")][QStringLiteral("title")].toString(); }

    // The entries of the menu as the status area shows them: visible ones, "-" for a separator,
    // "(off)" after a disabled one.
    QStringList menuLines() {
        QStringList lines;
        for (const QJsonValue& value : snapshot().value(QStringLiteral("menu")).toArray()) {
            const QJsonObject entry = value.toObject();
            // Tested before the type, so a hidden separator leaves no "-" behind. An entry without
            // the field counts as hidden, because toBool() falls back to false.
            if (!entry.value(QStringLiteral("visible")).toBool()) continue;
            if (entry.value(QStringLiteral("type")).toString() == QLatin1String("separator")) {
                lines << QStringLiteral("-");
                continue;
            }
            // A disabled entry labelled "Unprotected" becomes "Unprotected (off)", and an enabled
            // "Connect" stays "Connect", so one string comparison covers both the label and the
            // state.
            lines << entry.value(QStringLiteral("label")).toString() +
                         (entry.value(QStringLiteral("enabled")).toBool() ? QString()
                                                                          : QStringLiteral(" (off)"));
        }
        return lines;
    }

    // A fresh presence (its own status icon and notice history) over the same connection.
    void startPresence(bool notifications = true, bool statusArea = true) {
        // The old presence was built on the current m_settings, which the next statement replaces,
        // so it has to go first. Its icon and its notices then cannot mix with those of the new
        // one either.
        m_presence.reset();
        m_settings =
            std::make_unique<DesktopSettings>(PreferencesFile(m_dir.filePath(QStringLiteral("desktop.ini"))),
                                              AutostartEntry(m_dir.filePath(QStringLiteral("autostart"))));
        // Set before the presence exists, so that it starts with the wanted value and no notice
        // can slip out in between.
        m_settings->setNotificationsEnabled(notifications);
        // Runs between the end of the old presence and the start of the new one, so a snapshot
        // afterwards holds only notices of this presence.
        m_desktop->call(QStringLiteral("ClearNotifications"));
        auto notices = std::make_unique<FreedesktopNotifications>();
        // Taken before the move below, which leaves notices empty. The pointer is valid only as
        // long as this presence lives and is taken anew by each call.
        m_notifications = notices.get();
        m_presence = std::make_unique<DesktopPresence>(*qApp, *m_settings, std::move(notices), statusArea);
        m_presence->setWindow(&m_window);
        // Without a status area there is no icon to check and no menu to wait for.
        if (!statusArea) return;
        // A failing check in this helper marks the test as failed but returns only from the
        // helper; the calling test goes on with its next line.
        QVERIFY(m_presence->statusIcon());
        // The fake reads the menu over the bus some time after the icon registers. Waiting for the
        // first entries lets callers use menuLines().first() and ClickMenu straight away.
        QTRY_VERIFY_WITH_TIMEOUT(snapshot().value(QStringLiteral("menu")).toArray().size() > 0, waitMs);
    }

    // Emits the service's own signal, so listeners hear the stage as if the tunnel had reported
    // it. The line itself starts or stops no tunnel, so the backend's stage can differ from the
    // one reported here.
    void report(VpnStage stage) { emit VpnService::instance().stages(stage); }

    // Asks the backend and not m_connection whether there is something to stop, since report() may
    // have moved the connection's stage alone. It then waits for both, because the connection
    // learns of the change after the backend; with no tunnel up it only waits for them to agree.
    void stopTunnel() {
        if (WireguardPlugin::backend().stage() != QLatin1String("disconnected"))
            test_support::waitTask(VpnService::instance().disconnect());
        QTRY_COMPARE_WITH_TIMEOUT(WireguardPlugin::backend().stage(), QStringLiteral("disconnected"), waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_connection->stage(), VpnStage::disconnected, waitMs);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // These variables come before AppIdentity, the fake desktop, the server and the
        // singletons, which would otherwise start with the real home folder, settings and session
        // store. Child processes started later inherit them too.
        qputenv("HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("home/config")).toUtf8());
        qputenv("PELMORA_SESSION_STORE", "file");
        qputenv("PELMORA_TUNNEL_DIR", m_dir.filePath(QStringLiteral("run")).toUtf8());
        if (linuxMode()) {
            // An interface and a record alone are no tunnel any more: only the tunnel service
            // reports one, and the e2e tests show another client's tunnel through it.
            QSKIP("the linux tunnel's stages come from pelmora-tunneld (tests/e2e)");
            m_interface = QStringLiteral("pmd%1").arg(::getpid() % 100000);
            qputenv("PELMORA_TUNNEL_INTERFACE", m_interface.toUtf8());
        } else {
            qputenv("PELMORA_TUNNEL_BACKEND", "simulated");
        }
        AppIdentity::apply();

        // Only the error output is passed through. Standard output stays readable here, because
        // the "ready" line below arrives on it.
        m_fake.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_fake.start(QStringLiteral(PELMORA_BINARY_DIR "/tests/desktop/pelmora-fake-desktop"), {});
        // The wait comes first in the condition, so readLine() runs only once there is data.
        // QDBusInterface looks up the remote object when it is constructed, which is why it is
        // made after the fake has said it is ready.
        QVERIFY2(m_fake.waitForReadyRead(waitMs) && m_fake.readLine().trimmed() == "ready",
                 "the fake desktop did not start");
        m_desktop = std::make_unique<QDBusInterface>(QStringLiteral("com.brantlow.test.FakeDesktop"),
                                                     QStringLiteral("/fake"),
                                                     QStringLiteral("com.brantlow.test.FakeDesktop"));
        // Checked once here, so that a missing status area fails with this message and not as a
        // timeout in each test that waits for a tooltip.
        QVERIFY2(StatusIcon::isAvailable(), "the fake status area is not seen");

        m_server = std::make_unique<DevServerFixture>();
        WireguardPlugin::install();
        // The server is handed over as a parameter and not captured: a coroutine copies its
        // parameters into its own frame, while captures stay in the lambda object. The steps run
        // strictly in order, the sign-in after the initialisation.
        test_support::waitTask([](DevServerFixture* server) -> QCoro::Task<> {
            co_await Brain::instance().initialize();
            co_await Brain::instance().signIn(server->demoEmail(), server->demoPassword());
            co_await SettingsStore::instance().load();
        }(m_server.get()));
        // This one connection serves all tests and keeps its stage and selected country between
        // them, which is why stopTunnel() and cleanup() put them back.
        m_connection = std::make_unique<VpnConnection>();
        m_connection->open();
        QTRY_VERIFY_WITH_TIMEOUT(VpnService::instance().isInitialized(), waitMs);
        m_window.setTitle(QStringLiteral("Pelmora VPN test window"));
        m_window.resize(400, 300);
    }

    void cleanupTestCase() {
        // The presence goes first, so that it does not react to the tunnel being stopped on the
        // next line. m_connection is still null when initTestCase() ended early, hence the check.
        m_presence.reset();
        if (!linuxMode() && m_connection) stopTunnel();
        if (!m_interface.isEmpty() && QFileInfo::exists(QStringLiteral("/sys/class/net/") + m_interface))
            run({QStringLiteral("ip"), QStringLiteral("link"), QStringLiteral("del"), m_interface});
        // Waiting after the kill collects the process, so that QProcess is not destroyed while its
        // program still runs.
        m_fake.kill();
        m_fake.waitForFinished();
    }

    void init() {
        if (linuxMode() && QByteArray(QTest::currentTestFunction()) != "otherProcessTunnelShowsInIcon")
            QSKIP("runs with the simulated tunnel");
        // Notices depend on whether the window is in front, and activatingTheIconShowsTheWindow()
        // expects to start with it hidden, so each test begins from that state.
        m_window.hide();
    }

    void cleanup() {
        // The presence is dropped before the selection and the kill switch change, so that none of
        // this clearing up reaches an icon or a notice.
        m_presence.reset();
        // A tunnel another process made elsewhere moves the selection there; the next test starts
        // from the first country again.
        if (m_connection) m_connection->selectServer(QStringLiteral("GB"));
        // The kill switch is a process-wide setting, and blockedStates() leaves tunnelWanted on
        // even when it passes. Both values are put back here, after a failed test as well, or
        // later tests would read "Blocked" where they expect the plain stage.
        KillSwitchSetting& killSwitch = KillSwitchSetting::instance();
        if (killSwitch.enabled()) test_support::waitTask(killSwitch.setEnabled(false));
        if (killSwitch.tunnelWanted()) test_support::waitTask(killSwitch.setTunnelWanted(false));
    }

    // Stages as the tunnel reports them, the window not in front.
    void stageSequences_data() {
        // Each row gives the stages to report and the notifications setting, then what must be
        // seen at the end: the dot's colour, the tooltip and the summaries in the order they were
        // sent.
        QTest::addColumn<QStringList>("stages");
        QTest::addColumn<bool>("notifications");
        QTest::addColumn<QString>("dot");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QStringList>("sent");
        const QString up = QStringLiteral("You're protected");
        const QString lost = QStringLiteral("VPN connection lost");
        const QString again = QStringLiteral("You're protected again");
        const QString good = colourOf(Palette::statusGood);
        const QString busy = colourOf(Palette::statusBusy);
        const QString bad = colourOf(Palette::statusBad);
        // Three stages but a single notice: prepare and connecting change the icon without telling
        // the user anything.
        QTest::newRow("connected unwatched") << QStringList{"prepare", "connecting", "connected"} << true
                                             << good << protectedGb << QStringList{up};
        QTest::newRow("coming up") << QStringList{"prepare", "connecting"} << true << busy << connecting
                                   << QStringList{};
        QTest::newRow("drop") << QStringList{"connected", "no_connection"} << true << bad << unprotected
                              << QStringList{up, lost};
        // Both no_connection reports belong to one loss, since reconnect in between does not count
        // as being protected again. The closing disconnected adds nothing either, so six stages
        // give two notices.
        QTest::newRow("repeated drops") << QStringList{"connected", "reconnect",     "no_connection",
                                                       "reconnect", "no_connection", "disconnected"}
                                        << true << bad << unprotected << QStringList{up, lost};
        // "You're protected again" replaces the plain text only because a loss was told before;
        // compare the first row, where the same final stage gives "You're protected".
        QTest::newRow("back after a drop")
            << QStringList{"connected", "no_connection", "prepare", "connected"} << true << good
            << protectedGb << QStringList{up, lost, again};
        // Passing through disconnecting marks the end as wanted, so no loss is told, although the
        // icon ends up the same as after a drop.
        QTest::newRow("stop asked for") << QStringList{"connected", "disconnecting", "disconnected"} << true
                                        << bad << unprotected << QStringList{up};
        // The icon still follows the stages with notifications off; only the list of summaries
        // stays empty.
        QTest::newRow("notifications off") << QStringList{"connected", "no_connection", "connected"} << false
                                           << good << protectedGb << QStringList{};
    }

    void stageSequences() {
        QFETCH(QStringList, stages);
        QFETCH(bool, notifications);
        QFETCH(QString, dot);
        QFETCH(QString, tip);
        QFETCH(QStringList, sent);
        // The shared connection may still hold the last stage of an earlier test, so it is moved
        // to disconnected before the new presence looks at it.
        report(VpnStage::disconnected);
        startPresence(notifications);
        QTRY_COMPARE_WITH_TIMEOUT(toolTip(), unprotected, waitMs);
        // The stages follow one another without a wait in between. The result of fromCode() is
        // dereferenced unchecked, so rows may use only codes that VpnStages knows.
        for (const QString& code : std::as_const(stages))
            report(*VpnStages::fromCode(code));
        // Once the status area shows the last state and no notice waits for the desktop's answer,
        // every notice sent has arrived.
        QTRY_COMPARE_WITH_TIMEOUT(toolTip(), tip, waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(snapshot()[QStringLiteral("dotColour")].toString(), dot, waitMs);
        // Rows that end unprotected already have that tooltip before the first stage is reported,
        // so for them this wait, not the tooltip, tells that the notices have gone out.
        QTRY_VERIFY_WITH_TIMEOUT(!m_notifications->answering(), waitMs);
        // One snapshot for all the checks below, so that the summaries and the details come from
        // the same moment.
        const QJsonObject seen = snapshot();
        QCOMPARE(summaries(seen), sent);
        QCOMPARE(seen[QStringLiteral("status")].toString(), QStringLiteral("Active"));
        for (const QJsonValue& value : seen.value(QStringLiteral("notifications")).toArray()) {
            const QJsonObject notice = value.toObject();
            const bool drop =
                notice[QStringLiteral("summary")].toString() == QLatin1String("VPN connection lost");
            // Compared both ways: the loss notice must offer the action and the others must not.
            // The list holds keys as well as labels, and the lower-case text is the key.
            QCOMPARE(notice[QStringLiteral("actions")].toArray().contains(QStringLiteral("reconnect")), drop);
            QCOMPARE(notice[QStringLiteral("appName")].toString(), QStringLiteral("Pelmora VPN"));
            QCOMPARE(notice[QStringLiteral("desktopEntry")].toString(),
                     QStringLiteral("com.brantlow.dovuvevude"));
            QVERIFY(notice[QStringLiteral("body")].toString().contains(QLatin1String("United Kingdom")));
        }
        report(VpnStage::disconnected);
    }

    // While the kill switch holds traffic back the icon reads what the pill reads, in amber;
    // turning the switch off shows the plain stage again.
    void blockedStates_data() {
        // Rows give the stages, the text while the kill switch blocks and the text for the same
        // stage once it is off.
        QTest::addColumn<QStringList>("stages");
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QString>("unblocked");
        QTest::newRow("reconnecting") << QStringList{"connected", "reconnect"}
                                      << QStringLiteral("Blocked — reconnecting…") << connecting;
        // After no_connection the plain icon would be in the bad colour, as the "drop" row above
        // shows. With the kill switch on, the test expects the busy colour for this row too.
        QTest::newRow("given up") << QStringList{"connected", "reconnect", "no_connection"}
                                  << QStringLiteral("Blocked — not connected") << unprotected;
    }

    void blockedStates() {
        QFETCH(QStringList, stages);
        QFETCH(QString, blocked);
        QFETCH(QString, unblocked);
        report(VpnStage::disconnected);
        KillSwitchSetting& killSwitch = KillSwitchSetting::instance();
        // Both settings are in place before the presence starts and before any stage is reported.
        // Later only the first is turned off again; cleanup() resets the second.
        test_support::waitTask(killSwitch.setEnabled(true));
        test_support::waitTask(killSwitch.setTunnelWanted(true));
        // Notifications are off because this test looks at the icon and the menu only.
        startPresence(false);
        for (const QString& code : std::as_const(stages))
            report(*VpnStages::fromCode(code));
        QTRY_COMPARE_WITH_TIMEOUT(toolTip(), blocked, waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(snapshot()[QStringLiteral("dotColour")].toString(),
                                  colourOf(Palette::statusBusy), waitMs);
        // The menu's layout is sent on its own, a moment after the icon's tooltip.
        QTRY_COMPARE_WITH_TIMEOUT(menuLines().first(), blocked + QStringLiteral(" (off)"), waitMs);
        // No stage is reported after this, so the tooltip can change only if the icon follows the
        // setting itself. With "reconnecting" it goes from "Blocked — reconnecting…" to
        // "Connecting…".
        test_support::waitTask(killSwitch.setEnabled(false));
        QTRY_COMPARE_WITH_TIMEOUT(toolTip(), unblocked, waitMs);
        report(VpnStage::disconnected);
    }

    // A desktop that answers slowly: a drop and the way back, told before it answered for the first
    // notice, still take that notice's place one after the other, so no drop notice is left.
    void slowDesktopKeepsOneTunnelNotice() {
        report(VpnStage::disconnected);
        startPresence();
        m_desktop->call(QStringLiteral("SetAnswerDelay"), 400);
        // The fake is shared, so the delay must be taken back even when a check below fails and
        // returns early; otherwise later tests would run against a slow desktop.
        const auto quick = qScopeGuard([this] {
            m_desktop->call(QStringLiteral("SetAnswerDelay"), 0);
            report(VpnStage::disconnected);
        });
        // The three reports take far less than the 400 ms delay, so the second and third come
        // while the first notice still has no answer and its id is unknown to the app.
        for (const VpnStage stage : {VpnStage::connected, VpnStage::noConnection, VpnStage::connected})
            report(stage);
        // All three calls are listed although they share one place on the desktop. Even answered
        // one after another they need about 3 × 400 = 1200 ms, well within waitMs.
        QTRY_COMPARE_WITH_TIMEOUT(
            summaries(snapshot()),
            (QStringList{QStringLiteral("You're protected"), QStringLiteral("VPN connection lost"),
                         QStringLiteral("You're protected again")}),
            waitMs);
        const QJsonArray notices = snapshot()[QStringLiteral("notifications")].toArray();
        // A notification service keeps the id when a notice replaces another, so equal ids show
        // that the later two took the place of the first and did not appear beside it.
        for (const QJsonValue& notice : notices)
            QCOMPARE(notice.toObject()[QStringLiteral("id")],
                     notices.first().toObject()[QStringLiteral("id")]);
    }

    // The menu connects and disconnects for real; a recent location connects there.
    void menuConnectsAndDisconnects() {
        // Stopped before the presence starts, so the stop itself gives no notice that would show
        // up in the summaries compared at the end.
        stopTunnel();
        startPresence();
        QTRY_COMPARE_WITH_TIMEOUT(menuLines().first(), unprotected + QStringLiteral(" (off)"), waitMs);
        QVERIFY(m_desktop->call(QStringLiteral("ClickMenu"), QStringLiteral("Connect"))
                    .arguments()
                    .value(0)
                    .toBool());
        QTRY_COMPARE_WITH_TIMEOUT(toolTip(), protectedGb, waitMs);
        // The first line only states the stage and is disabled. Connecting has turned "Connect"
        // into "Disconnect" and added the country to the recent locations between the two
        // separators.
        const QStringList connected{protectedGb + QStringLiteral(" (off)"),
                                    QStringLiteral("Disconnect"),
                                    QStringLiteral("-"),
                                    recentGb,
                                    QStringLiteral("-"),
                                    QStringLiteral("Show Pelmora VPN"),
                                    QStringLiteral("Quit")};
        QTRY_COMPARE_WITH_TIMEOUT(menuLines(), connected, waitMs);
        // Taken at this point because the picture is drawn from the menu's current snapshot, which
        // has just been checked to be the connected one.
        saveMenuPicture(QStringLiteral("desktop_tray_menu_connected"));
        QVERIFY(m_desktop->call(QStringLiteral("ClickMenu"), QStringLiteral("Disconnect"))
                    .arguments()
                    .value(0)
                    .toBool());
        QTRY_COMPARE_WITH_TIMEOUT(toolTip(), unprotected, waitMs);
        // The tooltip and the connection learn of the stop separately, so both are awaited before
        // the next connect is asked for.
        QTRY_COMPARE_WITH_TIMEOUT(m_connection->stage(), VpnStage::disconnected, waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(
            m_desktop->call(QStringLiteral("ClickMenu"), recentGb).arguments().value(0).toBool(), waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(toolTip(), protectedGb, waitMs);
        // A stop asked for starts afresh, so the second connect is told again.
        QCOMPARE(summaries(snapshot()),
                 (QStringList{QStringLiteral("You're protected"), QStringLiteral("You're protected")}));
        stopTunnel();
    }

    // A drop offers Reconnect; invoking it connects again and says so.
    void reconnectActionReconnects() {
        stopTunnel();
        startPresence();
        // A real connect through the simulated backend, unlike the drop below, which is only
        // reported.
        m_connection->toggle();
        QTRY_COMPARE_WITH_TIMEOUT(toolTip(), protectedGb, waitMs);
        report(VpnStage::noConnection);
        // Two calls: "You're protected" from the connect, then the loss, which is why the last
        // entry is read next.
        QTRY_COMPARE_WITH_TIMEOUT(summaries(snapshot()).size(), 2, waitMs);
        const QJsonObject drop = snapshot()[QStringLiteral("notifications")].toArray().last().toObject();
        QCOMPARE(drop[QStringLiteral("summary")].toString(), QStringLiteral("VPN connection lost"));
        // D-Bus matches a call by its argument types, and InvokeAction takes an unsigned id.
        // toInt() gives a signed number, so the cast is needed for the call to find the slot.
        m_desktop->call(QStringLiteral("InvokeAction"), uint(drop[QStringLiteral("id")].toInt()),
                        QStringLiteral("reconnect"));
        QTRY_COMPARE_WITH_TIMEOUT(m_connection->stage(), VpnStage::connected, waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(summaries(snapshot()).size(), 3, waitMs);
        QCOMPARE(summaries(snapshot()).last(), QStringLiteral("You're protected again"));
        stopTunnel();
    }

    // Malware downloaded as a browser does (a partial file, renamed when complete) gives one notice
    // with Quarantine and Show in folder; the partial stage and a clean file give none. Tunnel
    // notices do not replace it. Quarantine moves the file in.
    void downloadedThreatIsNotified() {
        const QString downloads = m_dir.filePath(QStringLiteral("home/Downloads"));
        QVERIFY(QDir().mkpath(downloads));
        startPresence();
        DownloadWatch* watch = m_presence->downloads()->watch();
        QVERIFY(watch && watch->watching());
        QCOMPARE(watch->folder(), QFile::encodeName(downloads));
        // Connected before any file is written, so that no finished check can be missed in the
        // count.
        QSignalSpy checked(watch, &DownloadWatch::checked);
        // The file closes when the lambda returns, so its contents are complete on disk by then. A
        // short write counts as a failure as well as a file that cannot be opened.
        const auto write = [](const QString& path, const QByteArray& bytes) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        QVERIFY(write(downloads + QStringLiteral("/notes.sh"), "echo fine\n"));
        QVERIFY(write(downloads + QStringLiteral("/invoice.com.part"), eicar));
        // Two files are written but only one check is expected, the one for notes.sh; the .part
        // file is left alone while it still has that ending.
        QTRY_COMPARE_WITH_TIMEOUT(checked.size(), 1, waitMs);
        QVERIFY(summaries(snapshot()).isEmpty());

        // The rename changes only the name and writes no data, so the watch has to notice a
        // finished download by its new name.
        QVERIFY(QFile::rename(downloads + QStringLiteral("/invoice.com.part"),
                              downloads + QStringLiteral("/invoice.com")));
        QTRY_COMPARE_WITH_TIMEOUT(summaries(snapshot()).size(), 1, waitMs);
        const QJsonObject notice = snapshot()[QStringLiteral("notifications")].toArray().last().toObject();
        QCOMPARE(notice[QStringLiteral("summary")].toString(), QStringLiteral("Malware in your downloads"));
        QVERIFY2(notice[QStringLiteral("body")].toString().startsWith(QStringLiteral("invoice.com — ")),
                 qPrintable(notice[QStringLiteral("body")].toString()));
        // Actions travel as one flat list of key and label in turn, so both are looked for:
        // "quarantine" is what comes back when the button is pressed, "Quarantine" is what the
        // user reads.
        const QStringList actions = notice[QStringLiteral("actions")].toVariant().toStringList();
        QVERIFY2(actions.contains(QStringLiteral("quarantine")) &&
                     actions.contains(QStringLiteral("Quarantine")) &&
                     actions.contains(QStringLiteral("show-in-folder")) &&
                     actions.contains(QStringLiteral("Show in folder")),
                 qPrintable(actions.join(u',')));

        // The tunnel's notices meanwhile take their own place: the threat's stays, and so does
        // its action.
        const auto settle = qScopeGuard([this] { report(VpnStage::disconnected); });
        // Connected and then lost gives two tunnel notices, which with the threat's makes the
        // three awaited below.
        report(VpnStage::connected);
        report(VpnStage::noConnection);
        QTRY_COMPARE_WITH_TIMEOUT(summaries(snapshot()).size(), 3, waitMs);
        const QJsonArray all = snapshot()[QStringLiteral("notifications")].toArray();
        // Starts at 1 because entry 0 is the threat's own notice. A later notice with the same id
        // would have replaced it and taken its buttons away.
        for (qsizetype i = 1; i < all.size(); ++i)
            QVERIFY(all.at(i).toObject()[QStringLiteral("id")] != notice[QStringLiteral("id")]);
        m_desktop->call(QStringLiteral("InvokeAction"), uint(notice[QStringLiteral("id")].toInt()),
                        QStringLiteral("quarantine"));
        // The quarantine runs after the action arrives over the bus; the file leaving the folder
        // is the sign that it has happened, and only then is the store read.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(downloads + QStringLiteral("/invoice.com")), waitMs);
        bool inside = false;
        for (const QuarantineEntry& entry : QuarantineStore(QuarantineStore::defaultFolder()).entries())
            inside = inside || entry.path() == downloads + QStringLiteral("/invoice.com");
        QVERIFY(inside);
        // Still three, so moving the file into quarantine sends no notice of its own.
        QCOMPARE(summaries(snapshot()).size(), 3);

        // Turned off, nothing is watched; turned on again, the folder is.
        DownloadCheckSetting::instance().setEnabled(false);
        // Turning the setting off makes watch() return null at once, without a wait. The watch
        // pointer from the start of the test must not be used after this, so the last check asks
        // for it again.
        QVERIFY(!m_presence->downloads()->watch());
        DownloadCheckSetting::instance().setEnabled(true);
        QVERIFY(m_presence->downloads()->watch() && m_presence->downloads()->watch()->watching());
    }

    // A download folder made only after the app started is watched once it is there.
    void downloadFolderMadeLaterIsWatched() {
        const QString downloads = m_dir.filePath(QStringLiteral("home/Downloads"));
        // An earlier test may have left the folder with files in it. It has to be gone before the
        // presence starts; removing a folder that does not exist also succeeds.
        QVERIFY(QDir(downloads).removeRecursively());
        startPresence();
        DownloadWatch* watch = m_presence->downloads()->watch();
        // The watch object exists without a folder; only watching() tells whether it has one to
        // look at.
        QVERIFY(watch && !watch->watching());
        QVERIFY(QDir().mkpath(downloads));
        // The file is written only once the folder is watched, so that its arrival is what the
        // watch sees.
        QTRY_VERIFY_WITH_TIMEOUT(watch->watching(), waitMs);
        QFile file(downloads + QStringLiteral("/later.com"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(eicar) == eicar.size());
        // QFile keeps so few bytes in its buffer until it is closed, so without this the file
        // could still look empty when it is checked.
        file.close();
        QTRY_COMPARE_WITH_TIMEOUT(summaries(snapshot()),
                                  QStringList{QStringLiteral("Malware in your downloads")}, waitMs);
    }

    // The user connects and disconnects in the window in front: no notice at all.
    void windowActiveUserChangeSendsNothing() {
        stopTunnel();
        startPresence();
        m_window.show();
        // Exposed comes before active: a window that the display does not show yet cannot take the
        // focus.
        QVERIFY(QTest::qWaitForWindowExposed(&m_window, testing::windowWaitMs));
        m_window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&m_window, testing::windowWaitMs));
        // Whatever the notices say is only about a window that stayed in front all along.
        QSignalSpy focusChanges(&m_window, &QWindow::activeChanged);
        m_connection->toggle();
        QTRY_COMPARE_WITH_TIMEOUT(toolTip(), protectedGb, waitMs);
        m_connection->toggle();
        QTRY_COMPARE_WITH_TIMEOUT(toolTip(), unprotected, waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_connection->stage(), VpnStage::disconnected, waitMs);
        // Checked before the summaries: had the window lost the focus meanwhile, a notice would
        // have been in order, and the failure should name the focus as the cause.
        QCOMPARE(focusChanges.count(), 0);
        QCOMPARE(summaries(snapshot()), QStringList{});
    }

    void activatingTheIconShowsTheWindow() {
        startPresence();
        QVERIFY(!m_window.isVisible());
        // Goes from the fake desktop to the icon and on to the window given to setWindow(), so the
        // window appears some time after the call returns.
        m_desktop->call(QStringLiteral("Activate"));
        QTRY_VERIFY_WITH_TIMEOUT(m_window.isVisible(), waitMs);
    }

    // A tunnel another process makes shows in the icon: pelmora-cli with the simulated tunnel.
    void otherProcessTunnelShowsInIcon() {
        startPresence();
        QTRY_COMPARE_WITH_TIMEOUT(toolTip(), unprotected, waitMs);
        CliRunner cli(m_server->devConfigPath());
        // The password goes in on standard input, ended by a newline as if typed, and so does not
        // appear among the command's arguments.
        const CliRun login = cli.run({QStringLiteral("login"), m_server->demoEmail()},
                                     m_server->demoPassword().toUtf8() + '\n');
        QVERIFY2(login.exitCode == 0, login.err.constData());
        const CliRun up =
            cli.run({QStringLiteral("--json"), QStringLiteral("connect"), QStringLiteral("GB")});
        QVERIFY2(up.exitCode == 0, up.err.constData());
        // Nothing in this process asked for a tunnel, so the tooltip can change only because the
        // app noticed the one the other process made.
        QTRY_COMPARE_WITH_TIMEOUT(toolTip(), protectedGb, waitMs);
        const CliRun down = cli.run({QStringLiteral("--json"), QStringLiteral("disconnect")});
        QVERIFY2(down.exitCode == 0, down.err.constData());
        QTRY_COMPARE_WITH_TIMEOUT(toolTip(), unprotected, waitMs);
    }

    // pelmora-cli connects to Germany while the app runs: the icon, the notice and the connection
    // controller (which the pill and the window read) all name Germany, not the catalogue's first
    // country; a controller opened afterwards, as after a restart of the app, does too.
    void otherProcessLocationShowsEverywhere() {
        startPresence();
        QTRY_COMPARE_WITH_TIMEOUT(toolTip(), unprotected, waitMs);
        // Confirms the starting point; if Germany were already selected, the checks below would
        // prove nothing. cleanup() selects GB after each test for this reason.
        QCOMPARE(m_connection->selectedMap().value(QStringLiteral("code")).toString(), QStringLiteral("GB"));
        CliRunner cli(m_server->devConfigPath());
        const CliRun login = cli.run({QStringLiteral("login"), m_server->demoEmail()},
                                     m_server->demoPassword().toUtf8() + '\n');
        QVERIFY2(login.exitCode == 0, login.err.constData());
        const CliRun up =
            cli.run({QStringLiteral("--json"), QStringLiteral("connect"), QStringLiteral("DE")});
        QVERIFY2(up.exitCode == 0, up.err.constData());
        QTRY_COMPARE_WITH_TIMEOUT(toolTip(), QStringLiteral("Protected · Germany"), waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_connection->stage(), VpnStage::connected, waitMs);
        // Not polled: by the time the connection reports connected, its selection must already
        // have moved to the country of the tunnel.
        QCOMPARE(m_connection->selectedMap().value(QStringLiteral("code")).toString(), QStringLiteral("DE"));
        QCOMPARE(m_connection->selectedMap().value(QStringLiteral("name")).toString(),
                 QStringLiteral("Germany"));
        const QJsonArray notices = snapshot().value(QStringLiteral("notifications")).toArray();
        QVERIFY(!notices.isEmpty());
        QCOMPARE(notices.last().toObject().value(QStringLiteral("body")).toString(),
                 QStringLiteral("Pelmora VPN is connected to Germany."));
        // A second controller that has seen none of the earlier stages, so it must find out the
        // country from the running tunnel and not from what m_connection remembers.
        VpnConnection reopened;
        reopened.open();
        QTRY_COMPARE_WITH_TIMEOUT(reopened.selectedMap().value(QStringLiteral("code")).toString(),
                                  QStringLiteral("DE"), waitMs);
        const CliRun down = cli.run({QStringLiteral("--json"), QStringLiteral("disconnect")});
        QVERIFY2(down.exitCode == 0, down.err.constData());
        QTRY_COMPARE_WITH_TIMEOUT(toolTip(), unprotected, waitMs);
    }

    // Keep running on: closing the window leaves the app running; off, closing quits.
    void keepRunningDecidesWhatClosingDoes() {
        startPresence();
        // The starting point is keep running off and no tunnel; the setting then changes the
        // application's flag at once, so none of these checks has to poll.
        QVERIFY(qApp->quitOnLastWindowClosed());
        m_settings->setKeepRunning(true);
        QVERIFY(!qApp->quitOnLastWindowClosed());
        m_settings->setKeepRunning(false);
        QVERIFY(qApp->quitOnLastWindowClosed());
        // Later tests close the window as well, and with the flag on, closing the last window
        // would quit the test program.
        qApp->setQuitOnLastWindowClosed(false);
    }

    // Closing the window while connected leaves the app in the status area, keep running or not,
    // and says so the first time only; once disconnected, closing quits again.
    void closingWhileConnectedStaysInTheStatusArea() {
        stopTunnel();
        startPresence();
        m_settings->setKeepRunning(false);
        QVERIFY(qApp->quitOnLastWindowClosed());
        m_connection->toggle();
        QTRY_COMPARE_WITH_TIMEOUT(toolTip(), protectedGb, waitMs);
        QVERIFY(!qApp->quitOnLastWindowClosed());
        // Removes the notice about the connect, so that the list compared below holds only what
        // closing the window sends.
        m_desktop->call(QStringLiteral("ClearNotifications"));
        const QString stillRunning = DesktopTexts::noticeSummary(NoticeKind::stillRunning);
        // The list is not cleared between the rounds, so a second notice would make it two entries
        // long and differ from the single one expected.
        for (int time = 0; time < 2; ++time) {
            m_window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&m_window, testing::windowWaitMs));
            QVERIFY(m_window.close());
            QTRY_COMPARE_WITH_TIMEOUT(summaries(snapshot()), QStringList{stillRunning}, waitMs);
        }
        stopTunnel();
        // Polled, because the flag comes back only once the presence has heard of the disconnect.
        QTRY_VERIFY_WITH_TIMEOUT(qApp->quitOnLastWindowClosed(), waitMs);
        qApp->setQuitOnLastWindowClosed(false);
    }

    // Quit from the icon, or closing the window where there is no status area: disconnected it
    // quits (or closes) at once; while connected it asks, and quits staying connected, disconnects
    // and quits, or (dismissed) leaves the window open and can be asked again.
    void quitWhileConnectedAsks_data() {
        QTest::addColumn<bool>("statusArea");
        // The answer as the dialog passes it on: true is the confirm button, "Disconnect and
        // quit", false is the cancel button, "Quit and stay connected", and an empty QVariant is a
        // dismissed dialog.
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<bool>("quits");
        QTest::addColumn<bool>("staysConnected");
        // Two ways to quit times three answers makes six rows.
        for (const bool statusArea : {true, false}) {
            const QByteArray way = statusArea ? "icon's Quit" : "closing without a status area";
            QTest::newRow(way + ", quit and stay connected") << statusArea << QVariant(false) << true << true;
            QTest::newRow(way + ", disconnect and quit") << statusArea << QVariant(true) << true << false;
            QTest::newRow(way + ", dismissed") << statusArea << QVariant() << false << true;
        }
    }

    void quitWhileConnectedAsks() {
        QFETCH(bool, statusArea);
        QFETCH(QVariant, answer);
        QFETCH(bool, quits);
        QFETCH(bool, staysConnected);
        stopTunnel();
        startPresence(true, statusArea);
        int quitCount = 0;
        // Counts the requests in place of really quitting, which would end the test program.
        m_presence->setQuitAction([&quitCount] { ++quitCount; });
        Dialogs& dialogs = Dialogs::instance();
        dialogs.attachHost();
        // The dialogs and the application outlive this test, so both are put back on each way out,
        // including an early return from a failed check.
        const auto detach = qScopeGuard([&dialogs] {
            dialogs.detachHost();
            qApp->setQuitOnLastWindowClosed(false);
        });
        // false when the way to quit could not be taken.
        const auto quit = [this, statusArea] {
            if (statusArea)
                return m_desktop->call(QStringLiteral("ClickMenu"), QStringLiteral("Quit"))
                    .arguments()
                    .value(0)
                    .toBool();
            m_window.show();
            if (!QTest::qWaitForWindowExposed(&m_window, testing::windowWaitMs)) return false;
            // The result is ignored on purpose: while connected the window may refuse to close and
            // ask first, and that is what the checks below look at.
            m_window.close();
            return true;
        };
        QVERIFY(quit());
        // Disconnected, the icon's Quit calls the quit action once. Closing without a status area
        // merely closes the window and leaves the action uncalled, so 0 is expected there.
        QTRY_COMPARE_WITH_TIMEOUT(quitCount, statusArea ? 1 : 0, waitMs);
        QVERIFY(!dialogs.isOpen());
        QCOMPARE(m_window.isVisible(), false);
        // Starts the connected part from zero, so that the icon's earlier quit does not count
        // towards it.
        quitCount = 0;

        m_connection->toggle();
        QTRY_COMPARE_WITH_TIMEOUT(m_connection->stage(), VpnStage::connected, waitMs);
        // A dismissed question is asked a second time, to show that dismissing it does not block
        // the next attempt.
        for (int time = 0; time < (quits ? 1 : 2); ++time) {
            QVERIFY(quit());
            QTRY_VERIFY_WITH_TIMEOUT(dialogs.isOpen(), waitMs);
            QCOMPARE(dialogs.title(), DesktopTexts::quitConnectedTitle());
            QCOMPARE(dialogs.confirmLabel(), QStringLiteral("Disconnect and quit"));
            QCOMPARE(dialogs.cancelLabel(), QStringLiteral("Quit and stay connected"));
            // The question is asked over the window.
            QVERIFY(m_window.isVisible());
            dialogs.answer(answer);
            QVERIFY(!dialogs.isOpen());
            // After "Disconnect and quit" the quit may come only once the tunnel is down, so it is
            // awaited.
            if (quits) QTRY_COMPARE_WITH_TIMEOUT(quitCount, 1, waitMs);
            // Lets events that are already queued run, so that an unwanted quit after a dismissal,
            // or a second one, is counted before the comparison.
            QCoreApplication::processEvents();
            QCOMPARE(quitCount, quits ? 1 : 0);
        }
        // A dismissed dialog belongs here as well. The backend is asked beside the connection,
        // since the connection's stage alone would not show that the tunnel itself was left up.
        if (staysConnected) {
            QCOMPARE(m_connection->stage(), VpnStage::connected);
            QCOMPARE(WireguardPlugin::backend().stage(), QStringLiteral("connected"));
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(WireguardPlugin::backend().stage(), QStringLiteral("disconnected"),
                                      waitMs);
        }
        m_window.hide();
        stopTunnel();
    }

    // The real program: --hidden with keep running on starts without a window; a second launch
    // shows it.
    void secondLaunchShowsHiddenWindow() {
        // A folder of its own, so that the started programs share settings with each other but not
        // with this test process.
        QTemporaryDir root;
        QProcessEnvironment environment = test_support::isolatedEnvironment(root.path());
        // The isolated environment gets only these three back, as the program must reach the same
        // bus and display. One that is unset here is left out, since inserting it would define it
        // as an empty value.
        for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "XAUTHORITY"})
            if (qEnvironmentVariableIsSet(name))
                environment.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The bus is there for the status area; the session stays in a file, not a keyring.
        environment.insert(QStringLiteral("PELMORA_SESSION_STORE"), QStringLiteral("file"));
        {
            // QSettings writes its file at the latest when it is destroyed, so the block around it
            // makes sure that the setting is on disk before the program starts.
            QSettings preferences(environment.value(QStringLiteral("XDG_CONFIG_HOME")) +
                                      QStringLiteral("/Brantlow/Pelmora VPN.conf"),
                                  QSettings::IniFormat);
            preferences.setValue(QLatin1String(DesktopSettings::keepRunningKey), true);
        }
        const QString program = QStringLiteral(PELMORA_BINARY_DIR "/shell/pelmora-vpn");
        // The item that comes first before the start; a different first item afterwards shows that
        // the new program has registered its icon.
        const QString before = snapshot()[QStringLiteral("items")].toArray().first().toString();
        QProcess app;
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        app.start(program, {QStringLiteral("--hidden")});
        QVERIFY(app.waitForStarted(waitMs));
        // Its status icon is up once the start is done.
        QTRY_VERIFY_WITH_TIMEOUT(snapshot()[QStringLiteral("items")].toArray().first().toString() != before,
                                 waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(toolTip(), unprotected, waitMs);
        // The program's own window (it has the program's class); other windows share its name.
        const auto mapState = [] {
            QProcess tree;
            tree.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
            tree.waitForFinished(waitMs);
            // A tree line such as 0x1c00007 "Pelmora VPN": ("pelmora-vpn" ...) gives the id
            // 0x1c00007 for the second query. The closing quote after VPN also keeps out this
            // test's own window, whose title goes on.
            static const QRegularExpression own(
                QStringLiteral("(0x[0-9a-f]+) \"Pelmora VPN\": \\(\"pelmora-vpn\""));
            const QRegularExpressionMatch match = own.match(QString::fromUtf8(tree.readAllStandardOutput()));
            // A program started hidden may not have created its window at all, which counts the
            // same as one that exists but is not mapped.
            if (!match.hasMatch()) return QStringLiteral("hidden");
            QProcess info;
            // xwininfo reports IsViewable only for a window that is mapped and whose parents are
            // too.
            info.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), match.captured(1)});
            info.waitForFinished(waitMs);
            return QString::fromUtf8(info.readAllStandardOutput()).contains(QLatin1String("IsViewable"))
                       ? QStringLiteral("shown")
                       : QStringLiteral("hidden");
        };
        // One look is enough because the icon is already up, and with it the start is over.
        QCOMPARE(mapState(), QStringLiteral("hidden"));
        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(program, {});
        // The second program must end by itself, with exit code 0, while the first one keeps
        // running and shows its window.
        QVERIFY(second.waitForFinished(waitMs));
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(mapState(), QStringLiteral("shown"), waitMs);
        // Asks the program to end and checks that it does. Without this the QProcess destructor
        // would kill it at the end of the test.
        app.terminate();
        QVERIFY(app.waitForFinished(waitMs));
    }

private:
    // The menu as the status area read it, drawn as a desktop would draw it.
    void saveMenuPicture(const QString& name) {
        // Rebuilt as an ordinary QMenu from the snapshot, with the same skipping of hidden entries
        // as in menuLines(), so the picture shows what arrived over the bus.
        QMenu menu;
        for (const QJsonValue& value : snapshot().value(QStringLiteral("menu")).toArray()) {
            const QJsonObject entry = value.toObject();
            if (!entry.value(QStringLiteral("visible")).toBool()) continue;
            if (entry.value(QStringLiteral("type")).toString() == QLatin1String("separator")) {
                menu.addSeparator();
                continue;
            }
            menu.addAction(entry.value(QStringLiteral("label")).toString())
                ->setEnabled(entry.value(QStringLiteral("enabled")).toBool());
        }
        menu.setIcon(StatusIcon::iconFor(Theme::color(Palette::statusGood)));
        // Without the variable the pictures go to "screenshots" below the current folder. A folder
        // that cannot be made shows up as a failed save below.
        const QString folder = qEnvironmentVariable("PELMORA_SCREENSHOT_DIR", QStringLiteral("screenshots"));
        QDir().mkpath(folder);
        // The menu is not shown on screen, so it has to be given its size before grab() draws it.
        menu.adjustSize();
        QVERIFY(menu.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
        QVERIFY(StatusIcon::iconFor(Theme::color(Palette::statusGood))
                    .pixmap(64)
                    .save(folder + QStringLiteral("/desktop_tray_icon_protected.png")));
    }
};

// Hands the test out as a plain QObject, so that the caller can run it without knowing the class,
// which exists only in this source file. That is also why the moc output is included at the end.
std::unique_ptr<QObject> makeStatusIconTest() {
    return std::make_unique<DesktopTest>();
}

#include "tst_desktop.moc"
