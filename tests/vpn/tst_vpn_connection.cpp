// The home connection's connection against the devserver and the simulated tunnel.
#include "backend/brain.h"
#include "backend/function_exception.h"
#include "database.h"
#include "platform/feedback.h"
#include "platform/notices.h"
#include "platform/platform_exception.h"
#include "platform/settings_store.h"
#include "platform/tunnel_plugin.h"
#include "records/format_exception.h"
#include "support/signal_values.h"
#include "support/signed_in_devserver.h"
#include "support/wait_task.h"
#include "tunnel_backend.h"
#include "vpn/brain_vpn.h"
#include "vpn/connect_flow.h"
#include "vpn/elapsed_format.h"
#include "vpn/kill_switch_setting.h"
#include "vpn/recents_store.h"
#include "vpn/shown_connection.h"
#include "vpn/vpn_connection.h"
#include "vpn/vpn_service.h"
#include "wireguard_plugin.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <optional>

namespace {

// The tunnel as it is, but every request refused as a busy interface.
class RefusingPlugin : public TunnelPlugin {
public:
    // Stage and state still come from the real backend, so a connection keeps seeing the tunnel as
    // up while its requests fail.
    QString stage() const override { return WireguardPlugin::backend().stage(); }
    TunnelProtocol::TunnelState state() const override { return WireguardPlugin::backend().state(); }
    // The await throws, so the co_return is not reached; it is there because the task has a result
    // type.
    QCoro::Task<TunnelProtocol::InitializeAnswer> initialize(TunnelProtocol::InitializeArguments) override {
        co_await refuse();
        co_return {};
    }
    QCoro::Task<> start(TunnelProtocol::StartArguments) override { co_await refuse(); }
    QCoro::Task<> stop(TunnelProtocol::StopArguments) override { co_await refuse(); }

private:
    // The co_return after the throw makes this a coroutine. Without it the body would be an
    // ordinary function that throws at the call instead of through the awaited task.
    static QCoro::Task<> refuse() {
        throw PlatformException(QStringLiteral("stop_failed"), QStringLiteral("interface busy"));
        co_return;
    }
};

} // namespace

// Runs connections against one dev server and one simulated tunnel. The service, settings, notices
// and backend are shared by the whole process, so a test that raises the tunnel or changes a
// setting puts it back before it ends. Qt Test runs the slots in declared order, and some rely on
// that: the stage check needs a service not yet initialized, and the tests after autoConnect
// expect the tunnel to stay down on opening.
class VpnConnectionTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void stageBeforeInitializeIsDisconnected();
    void autoConnect_data();
    void autoConnect();
    void toggleIgnoredWhileBusy();
    void connectFailureShowsAndLogs_data();
    void connectFailureShowsAndLogs();
    void friendlyConnectError_data();
    void friendlyConnectError();
    void fmtElapsed_data();
    void fmtElapsed();
    void switchWhileConnectedReconnects();
    void switchKeepsTheKillSwitchGuard();
    void disconnectFailureShowsAndLogs();
    void unknownRememberedCodeShowsAsUnitedKingdom();
    void elapsedTickNotifiesOnlyElapsed();
    void shownConnectionFallsBackWhenTheLatestGoes();

private:
    // Kept out of the slots section, since Qt Test would otherwise run it as a test of its own.
    void disconnectTunnel();

    // Lives as long as the test object. Tests also use it to find the server's database file and
    // the demo account.
    std::unique_ptr<DevServerFixture> m_server;
};

// Server, plug-in and settings must be ready before the first connection opens. If the name check
// fails, Qt Test runs none of the tests, so they cannot go on against a backend other than the
// simulated one.
void VpnConnectionTest::initTestCase() {
    m_server = test_support::signedInDevServer(test_support::Tunnel::simulated);
    WireguardPlugin::install();
    QCOMPARE(WireguardPlugin::backend().name(), QStringLiteral("simulated"));
    test_support::waitTask(SettingsStore::instance().load());
}

// Has to run before the tests that open connections, because it needs the shared service still
// uninitialized.
void VpnConnectionTest::stageBeforeInitializeIsDisconnected() {
    QVERIFY(!VpnService::instance().isInitialized());
    QCOMPARE(test_support::waitTask(VpnService::instance().currentStage()), VpnStage::disconnected);
}

// Asks the service rather than a connection, so it works whichever connection started the tunnel.
// It then waits for the backend's own stage, so that the next test starts with the tunnel down.
void VpnConnectionTest::disconnectTunnel() {
    test_support::waitTask(VpnService::instance().disconnect());
    QTRY_COMPARE(WireguardPlugin::backend().stage(), QStringLiteral("disconnected"));
}

void VpnConnectionTest::autoConnect_data() {
    QTest::addColumn<bool>("enabled");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

// The setting is written before the connection opens, because opening is what leads to the
// decision. With it on, the first connection must raise the tunnel by itself and the second must
// leave it alone.
void VpnConnectionTest::autoConnect() {
    QFETCH(bool, enabled);
    test_support::waitTask(SettingsStore::instance().setAutoConnect(enabled));
    {
        // This connection ends with the block while the tunnel stays up, which is the situation
        // the second half needs.
        VpnConnection connection;
        connection.open();
        // The flag turns true with the setting off as well, so it marks the moment from which the
        // absence of a connect can be checked.
        QTRY_VERIFY_WITH_TIMEOUT(connection.autoConnectTried(), 3000);
        if (enabled) {
            QTRY_VERIFY_WITH_TIMEOUT(connection.isConnected(), 5000);
            QCOMPARE(WireguardPlugin::backend().record()->location, QStringLiteral("GB"));
        } else {
            // The decision is taken when it is tried: a connect would have started with it.
            QVERIFY(!connection.starting());
            QVERIFY(!connection.isBusy());
            QCOMPARE(connection.stage(), VpnStage::disconnected);
        }
    }
    // With the setting off there is no tunnel for a second connection to find.
    if (!enabled) return;
    // A new connection (signed in again) considers it once more, but finds the tunnel up.
    QSignalSpy feedback(&Feedback::instance(), &Feedback::performed);
    VpnConnection again;
    again.open();
    QTRY_VERIFY_WITH_TIMEOUT(again.autoConnectTried(), 3000);
    QVERIFY(again.isConnected());
    QVERIFY(!again.starting());
    // An accepted connect gives a light impact, as toggleIgnoredWhileBusy counts, so its absence
    // shows that no second connect was begun.
    QVERIFY(!test_support::signalValues<Feedback::Kind>(feedback).contains(Feedback::Kind::LightImpact));
    disconnectTunnel();
    // Later tests wait for autoConnectTried and then toggle to connect; with the setting still on,
    // that toggle would meet a connect already under way.
    test_support::waitTask(SettingsStore::instance().setAutoConnect(false));
}

// Toggles three times during one connect and expects only the first to act: once before the stage
// has moved, once while connecting.
void VpnConnectionTest::toggleIgnoredWhileBusy() {
    VpnConnection connection;
    connection.open();
    QTRY_VERIFY(connection.autoConnectTried());
    QSignalSpy feedback(&Feedback::instance(), &Feedback::performed);
    connection.toggle();
    // Busy must be true as soon as toggle returns, before the event loop runs; that is what stops
    // the second call below.
    QVERIFY(connection.isBusy());
    connection.toggle();
    QTRY_COMPARE(connection.stage(), VpnStage::connecting);
    connection.toggle();
    // Three calls but one impact: the other two were ignored. Reaching the connected stage
    // afterwards shows that neither of them cancelled the connect.
    QCOMPARE(test_support::signalValues<Feedback::Kind>(feedback).count(Feedback::Kind::LightImpact), 1);
    QTRY_VERIFY_WITH_TIMEOUT(connection.isConnected(), 5000);
    // Waits until the counter has left zero, so that the reset checked at the end is a real
    // change.
    QTRY_VERIFY(connection.elapsedMs() >= 1000);
    // No longer busy, so this toggle counts and takes the tunnel down; no separate clean-up is
    // needed.
    connection.toggle();
    QTRY_COMPARE_WITH_TIMEOUT(connection.stage(), VpnStage::disconnected, 3000);
    QCOMPARE(connection.elapsedMs(), 0);
}

// A null logMessage means that the failure must be shown but not logged. The test asks isNull, so
// an empty literal would not do in its place.
void VpnConnectionTest::connectFailureShowsAndLogs_data() {
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("logMessage");
    QTest::addColumn<QString>("logDetail");
    QTest::newRow("refused country") << true << "SG"
                                     << "That country isn't available right now."
                                     << "brain_404"
                                     << "unknown_country";
    QTest::newRow("expired sign-in") << false << "GB"
                                     << "Your sign-in has expired. Sign in again to reconnect." << QString()
                                     << QString();
}

void VpnConnectionTest::connectFailureShowsAndLogs() {
    QFETCH(bool, signedIn);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QString, logMessage);
    QFETCH(QString, logDetail);
    // Opens the database anew at each call and sorts by id, so back() is the newest row at that
    // moment.
    const auto connectRows = [this] {
        devserver::Database database(m_server->dataDir() + QStringLiteral("/devserver.sqlite3"));
        return database.query(
            QStringLiteral("SELECT message, detail FROM client_errors WHERE area = 'connect' "
                           "ORDER BY id"));
    };
    // Rows of earlier cases stay in the table, so the checks below count from here rather than
    // from zero.
    const size_t before = connectRows().size();
    // Signing out of the shared account makes the connect fail for the sign-in, although GB itself
    // is a valid choice.
    if (!signedIn) test_support::waitTask(Brain::instance().signOut());
    VpnConnection connection;
    connection.open();
    QSignalSpy errors(&Notices::instance(), &Notices::posted);
    connection.selectServer(code);
    QCOMPARE(connection.selected().code, code);
    connection.toggle();
    QTRY_COMPARE(errors.count(), 1);
    // The notice carries its text as first argument and its kind as second.
    QCOMPARE(errors.first().first().toString(), message);
    QCOMPARE(errors.first().at(1).value<Notices::Kind>(), Notices::Kind::failure);
    QVERIFY(!connection.starting());
    QCOMPARE(connection.stage(), VpnStage::disconnected);
    if (logMessage.isNull()) {
        // A row of our own, sent after the failure, marks the point by which the connection's would be in.
        Brain::instance().logError(QStringLiteral("connect"), QStringLiteral("test_marker"), QString());
        // The empty check comes first because back() must not be called on an empty list.
        QTRY_VERIFY(!connectRows().empty() &&
                    connectRows().back().value(QStringLiteral("message")).toString() == u"test_marker");
        // Only the marker may have been added: with 3 rows before, 4 are expected, and a logged
        // failure would make it 5.
        QCOMPARE(connectRows().size(), before + 1);
    } else {
        // The row is sent to the server in the background and may arrive after the notice, so the
        // count is polled before the row is read.
        QTRY_COMPARE(connectRows().size(), before + 1);
        QCOMPARE(connectRows().back().value(QStringLiteral("message")).toString(), logMessage);
        QCOMPARE(connectRows().back().value(QStringLiteral("detail")).toString(), logDetail);
    }
    // The account is shared, so the tests that follow need it signed in again.
    if (!signedIn)
        test_support::waitTask(Brain::instance().signIn(m_server->demoEmail(), m_server->demoPassword()));
}

// The exceptions are held by pointer to their base class, which keeps the derived type that the
// function under test has to recognise; a copy as std::exception would lose it.
void VpnConnectionTest::friendlyConnectError_data() {
    QTest::addColumn<std::shared_ptr<std::exception>>("failure");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("logMessage");
    QTest::addColumn<QString>("logDetail");
    const QString again = QStringLiteral("Could not connect right now. Please try again in a moment.");
    // Carries the same reason as the next row but status 401, so the status must be looked at
    // before the reason.
    QTest::newRow("expired sign-in") << std::shared_ptr<std::exception>(
                                            new BrainException(401, "unknown_country"))
                                     << "Your sign-in has expired. Sign in again to reconnect." << QString()
                                     << QString();
    QTest::newRow("refused country") << std::shared_ptr<std::exception>(
                                            new BrainException(404, "unknown_country"))
                                     << "That country isn't available right now."
                                     << "brain_404"
                                     << "unknown_country";
    // A status without a text of its own gets the general message; the log name is brain_ followed
    // by the status, here brain_500, with the reason as detail.
    QTest::newRow("other backend failure")
        << std::shared_ptr<std::exception>(new BrainException(500, "Internal Server Error")) << again
        << "brain_500"
        << "Internal Server Error";
    QTest::newRow("format") << std::shared_ptr<std::exception>(new FormatException("x")) << again
                            << "unexpected" << QString::fromUtf8(FormatException("x").what());
    // A failed connection is no answer from the backend, so it is logged as unexpected rather than
    // under a brain_ name.
    QTest::newRow("network") << std::shared_ptr<std::exception>(
                                    new FunctionException(FunctionException::connectionFailed()))
                             << again << "unexpected"
                             << "FunctionException(status: 0, details: connection failed, reasonPhrase: )";
}

void VpnConnectionTest::friendlyConnectError() {
    QFETCH(std::shared_ptr<std::exception>, failure);
    QFETCH(QString, message);
    QFETCH(QString, logMessage);
    QFETCH(QString, logDetail);
    // The leading :: selects the free function; without it the name would mean this test slot.
    const auto error = ::friendlyConnectError(*failure);
    QCOMPARE(error.message, message);
    QCOMPARE(error.log.has_value(), !logMessage.isNull());
    // The log pair is optional and is read only when there is one; the line above has already
    // compared its presence with the expected row.
    if (error.log) {
        QCOMPARE(error.log->first, logMessage);
        QCOMPARE(error.log->second, logDetail);
    }
}

// Minutes and seconds have two digits, hours appear only from 3600 seconds on and are not padded:
// 249 seconds is 4 minutes and 9 seconds, 04:09. Hours do not roll over into days, so 27 stays 27.
void VpnConnectionTest::fmtElapsed_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "00:00";
    QTest::newRow("4:09") << qint64(249) << "04:09";
    QTest::newRow("59:59") << qint64(3599) << "59:59";
    QTest::newRow("one hour") << qint64(3600) << "1:00:00";
    QTest::newRow("1:02:03") << qint64(3723) << "1:02:03";
    QTest::newRow("27 hours") << qint64(27 * 3600) << "27:00:00";
}

void VpnConnectionTest::fmtElapsed() {
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    // The added 999 ms check that a started second is cut off, not rounded: 3599 seconds become
    // 3599999 ms and must still read 59:59.
    QCOMPARE(::fmtElapsed(seconds * 1000 + 999), text);
}

// Records each stage with its time during a switch, then checks the order, the pause and the new
// location from that record.
void VpnConnectionTest::switchWhileConnectedReconnects() {
    VpnConnection connection;
    connection.open();
    QTRY_VERIFY(connection.autoConnectTried());
    connection.toggle();
    QTRY_VERIFY_WITH_TIMEOUT(connection.isConnected(), 5000);
    QList<std::pair<VpnStage, qint64>> seen;
    QElapsedTimer clock;
    clock.start();
    // Listening to the signal catches stages too short for polling to see. The connection is the
    // context object, so the link ends with it.
    connect(&VpnService::instance(), &VpnService::stages, &connection, [&](VpnStage stage) {
        seen.append({stage, clock.elapsed()});
    });
    connection.switchLocation(QStringLiteral("DE"));
    // The choice changes at once, before the tunnel has come down.
    QCOMPARE(connection.selected().code, QStringLiteral("DE"));
    // The list starts empty, so the connection to the old location cannot satisfy this; only a
    // connected stage reported after the switch can.
    QTRY_VERIFY_WITH_TIMEOUT(!seen.isEmpty() && seen.last().first == VpnStage::connected, 5000);
    // Finds the first entry for a stage, or end() when it was not seen. The iterators can also be
    // compared for order, as they point into one list.
    const auto at = [&](VpnStage stage) {
        return std::find_if(seen.begin(), seen.end(),
                            [&](const auto& entry) { return entry.first == stage; });
    };
    QCOMPARE(seen.first().first, VpnStage::disconnecting);
    QVERIFY(at(VpnStage::disconnected) != seen.end());
    QVERIFY(at(VpnStage::preparing) > at(VpnStage::disconnected));
    // The pause runs from the disconnect request, which the disconnecting stage marks.
    QVERIFY(at(VpnStage::preparing)->second - seen.first().second >= VpnConnection::switchPauseMs - 50);
    QCOMPARE(WireguardPlugin::backend().record()->location, QStringLiteral("DE"));
    // Recents are ordered with the latest first, so the switch must have put DE at the front.
    QCOMPARE(connection.recents().first().code, QStringLiteral("DE"));
    disconnectTunnel();
}

// A switch is no deliberate disconnect: the tunnel stays wanted while it is down, so the table
// stays, and the pill reads that it is coming back rather than that it is not connected.
void VpnConnectionTest::switchKeepsTheKillSwitchGuard() {
    // The process-wide setting, the same object the guard below resets, so that later tests see
    // the switch off again.
    KillSwitchSetting& killSwitch = KillSwitchSetting::instance();
    VpnConnection connection;
    connection.open();
    QTRY_VERIFY(connection.autoConnectTried());
    connection.toggle();
    QTRY_VERIFY_WITH_TIMEOUT(connection.isConnected(), 5000);
    // As a connect over a full tunnel with the switch on leaves it.
    test_support::waitTask(killSwitch.setEnabled(true));
    // Both values are set by hand after connecting, so the test does not depend on what the
    // simulated connect stores.
    test_support::waitTask(killSwitch.setTunnelWanted(true));
    QStringList texts;
    // Stays without a value until the tunnel is first seen down, which keeps not yet seen apart
    // from seen and not wanted.
    std::optional<bool> wantedWhenDown;
    // Declared after what its signals reach, so it runs while they still exist.
    const auto restore = qScopeGuard([killSwitch = &killSwitch] {
        test_support::waitTask(killSwitch->setEnabled(false));
        test_support::waitTask(killSwitch->setTunnelWanted(false));
    });
    // Collects each text as it changes, since the reconnecting text is gone again by the time the
    // tunnel is up.
    connect(&connection, &VpnConnection::blockedTextChanged, this,
            [&] { texts << connection.blockedText(); });
    connect(&VpnService::instance(), &VpnService::stages, &connection, [&](VpnStage stage) {
        // Read inside the signal, at the moment the tunnel is down; a later read could see a value
        // set by the new connect. The negation asks whether a value is present, not whether it is
        // false, so only the first reading is kept.
        if (stage == VpnStage::disconnected && !wantedWhenDown) wantedWhenDown = killSwitch.tunnelWanted();
    });
    connection.switchLocation(QStringLiteral("DE"));
    QTRY_VERIFY_WITH_TIMEOUT(wantedWhenDown.has_value(), 5000);
    // The star takes the recorded value out; has_value above only showed that the tunnel had been
    // down.
    QCOMPARE(*wantedWhenDown, true);
    QTRY_VERIFY_WITH_TIMEOUT(connection.isConnected(), 5000);
    QVERIFY2(texts.contains(QStringLiteral("Blocked — reconnecting…")), qPrintable(texts.join(" | ")));
    // The two checks belong together: the first shows that a blocked text did appear, the second
    // that it was never the one for a tunnel given up.
    QVERIFY2(!texts.contains(QStringLiteral("Blocked — not connected")), qPrintable(texts.join(" | ")));
    disconnectTunnel();
}

// Connects through the simulated tunnel, swaps in the refusing plug-in for the one stop request,
// and compares the notice with the logged row.
void VpnConnectionTest::disconnectFailureShowsAndLogs() {
    VpnConnection connection;
    connection.open();
    QTRY_VERIFY(connection.autoConnectTried());
    connection.toggle();
    QTRY_VERIFY_WITH_TIMEOUT(connection.isConnected(), 5000);
    QSignalSpy errors(&Notices::instance(), &Notices::posted);
    // The plug-in refuses the stop request.
    RefusingPlugin refusing;
    // Installed only now, as the connect above would have been refused too.
    TunnelPlugin::install(&refusing);
    connection.toggle();
    QTRY_COMPARE(errors.count(), 1);
    // The refusing plug-in is a local object, so the simulated one is put back before it goes; the
    // final disconnect needs it as well.
    WireguardPlugin::install();
    const QString text = errors.first().first().toString();
    QVERIFY2(text.startsWith(QStringLiteral("Could not disconnect: ")) && text.contains("interface busy"),
             qPrintable(text));
    // Counts over the whole table without a starting value, as this is the one test that makes a
    // disconnect fail.
    const auto rows = [this] {
        devserver::Database database(m_server->dataDir() + QStringLiteral("/devserver.sqlite3"));
        return database.query(QStringLiteral("SELECT detail FROM client_errors WHERE area = 'connect' AND "
                                             "message = 'disconnect_failed'"));
    };
    QTRY_COMPARE(rows().size(), size_t(1));
    // The logged detail is the notice without its prefix, so prefix and detail together must give
    // the shown text exactly.
    QCOMPARE(QStringLiteral("Could not disconnect: ") +
                 rows().front().value(QStringLiteral("detail")).toString(),
             text);
    // The stop did not go through, so the connection must still count as up and not sit in a
    // half-closed state.
    QVERIFY(connection.isConnected());
    disconnectTunnel();
}

// A code the country list does not know, as a stored list may hold, must still give a row with a
// name. The connection is not opened, as loading the recents is enough.
void VpnConnectionTest::unknownRememberedCodeShowsAsUnitedKingdom() {
    test_support::waitTask(RecentsStore::instance().push(QStringLiteral("ZZ")));
    VpnConnection connection;
    connection.loadRecents();
    QTRY_VERIFY(!connection.recents().isEmpty());
    QCOMPARE(connection.recents().first().name, QStringLiteral("United Kingdom"));
}

// Puts a spy on the notify signal of every property the class declares and lets the counter tick;
// a tick that also announced another property would make its bindings run each time.
void VpnConnectionTest::elapsedTickNotifiesOnlyElapsed() {
    VpnConnection connection;
    connection.open();
    QTRY_VERIFY(connection.autoConnectTried());
    connection.toggle();
    QTRY_VERIFY_WITH_TIMEOUT(connection.isConnected(), 5000);
    QSignalSpy elapsed(&connection, &VpnConnection::elapsedChanged);
    // A QSignalSpy can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QSignalSpy>> others;
    const QMetaObject* meta = connection.metaObject();
    // Starting at propertyOffset leaves out inherited properties such as objectName.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaMethod notify = meta->property(i).notifySignal();
        QVERIFY2(notify.isValid(), meta->property(i).name());
        // Properties that share the elapsed signal are left out, since that signal is meant to
        // fire.
        if (notify != QMetaMethod::fromSignal(&VpnConnection::elapsedChanged))
            others.push_back(std::make_unique<QSignalSpy>(&connection, notify));
    }
    // Guards against a loop that watched too little. The number counts properties, not distinct
    // signals, and has to be changed along with the properties of the class.
    QCOMPARE(others.size(), size_t(7));
    // Two ticks are awaited, so the check covers the steady state and not just the first change
    // after connecting.
    QTRY_VERIFY_WITH_TIMEOUT(elapsed.count() >= 2, 3500);
    QCOMPARE(connection.elapsedText(), ::fmtElapsed(connection.elapsedMs()));
    QVERIFY(connection.elapsedMs() >= 1000);
    for (const auto& spy : others)
        QVERIFY2(spy->isEmpty(), spy->signal().constData());
    disconnectTunnel();
}

// These tests need an event loop but no window. The body of the last test stands below this line,
// which works because the class above declares it.
QTEST_GUILESS_MAIN(VpnConnectionTest)
#include "tst_vpn_connection.moc"

// The latest opened connection is the shown one; when it goes while an earlier one lives, the
// earlier one is shown again, and when none is left, none.
void VpnConnectionTest::shownConnectionFallsBackWhenTheLatestGoes() {
    ShownConnection& shown = ShownConnection::instance();
    QSignalSpy changes(&shown, &ShownConnection::changed);
    // Held by pointer so that each can be destroyed at a chosen moment, in the reverse order of
    // opening.
    auto first = std::make_unique<VpnConnection>();
    auto second = std::make_unique<VpnConnection>();
    first->open();
    second->open();
    QCOMPARE(shown.connection(), second.get());
    // Drops the changes made by the two opens, so the counts below belong to the destructions
    // alone.
    changes.clear();
    second.reset();
    QCOMPARE(shown.connection(), first.get());
    // Falling back must be announced exactly once, with no step through an empty state in between.
    QCOMPARE(changes.count(), 1);
    first.reset();
    QCOMPARE(shown.connection(), nullptr);
    // The count goes on from the one before: one change for the fallback and one for the last
    // connection going.
    QCOMPARE(changes.count(), 2);
}
