// The VPN service's edges: the answers "get-vpn-config" must have (over HTTP from a scripted
// server), the start request that follows the extension's activation whatever it does, and the
// coverage of a tunnel another process started (through the tunnel plug-in with its simulated
// backend), and the state the service answers for it.
#include "backend/brain.h"
#include "build_config.h"
#include "platform/app_identity.h"
#include "platform/app_settings.h"
#include "platform/messenger.h"
#include "platform/method_channel.h"
#include "simulated_backend.h"
#include "support/scripted_server.h"
#include "support/wait_task.h"
#include "tunnel_backend.h"
#include "tunnel_config.h"
#include "vpn/brain_vpn.h"
#include "vpn/kill_switch_setting.h"
#include "vpn/kill_switch_toggle.h"
#include "vpn/vpn_service.h"
#include "wireguard_plugin.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Reply = ScriptedServer::Reply;

namespace {

// The numeric value of a case is used too: connectStartsWhateverActivationDoes adds 1 to it for
// the last part of the server address, so distinct values keep the rows apart.
enum class Activation { noHandler, active, rebootRequired, sysextFailed, sysextBusy, throws };

// The coverage test swaps the AllowedIPs line by its literal text. If that line changes here, the
// replacement there finds nothing and the "full" row starts a split tunnel.
const QByteArray wgQuickConfig = "[Interface]\nPrivateKey = aGVyZSBpcyBubyByZWFsIGtleSBhdCBhbGwgISEhISE=\n"
                                 "Address = 10.66.66.2/32\n\n[Peer]\n"
                                 "PublicKey = cGVlciBrZXkgZm9yIHRoZSBzZXJ2aWNlIHRlc3QgISE=\n"
                                 "Endpoint = 127.0.0.1:51820\nAllowedIPs = 10.66.66.0/24\n";

// Builds the JSON body of a good answer, with one field swapped or dropped. The match includes
// both quotes, so a key that merely begins with the same letters is left alone. answer("clientid")
// leaves three fields, because the default replacement is an empty array and removeAll drops it
// before the join; answer("clientid", R"("clientid":7)") keeps four, one of them with the wrong
// type.
QByteArray answer(const QByteArray& without = {}, const QByteArray& replacement = {}) {
    QList<QByteArray> fields{R"("country_code":"DE")", R"("endpoint":"203.0.113.5:51820")",
                             R"("wg_quick_config":"[Interface]\n")", R"("clientid":"c-1")"};
    for (QByteArray& field : fields)
        if (!without.isEmpty() && field.startsWith('"' + without + '"')) field = replacement;
    fields.removeAll(QByteArray());
    return '{' + fields.join(',') + '}';
}

} // namespace

// Lets the enum travel through QTest::addColumn and QFETCH. The macro specializes a template at
// global scope, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Activation)

class VpnServiceTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this slot first and the tests after it in declaration order, calling a matching
    // _data slot before its test. The tests share the process-wide service and backend, so those
    // that start a tunnel through them also stop it again.
    void initTestCase();
    void getVpnConfigAnswers_data();
    void getVpnConfigAnswers();
    void connectStartsWhateverActivationDoes_data();
    void connectStartsWhateverActivationDoes();
    void coverageOfAnotherProcessesTunnel_data();
    void coverageOfAnotherProcessesTunnel();
    void toolOutputHidesThePrivateKey();
    void simulatedTunnelFollowsItsClock();

private:
    // Holds both the home folder and the tunnel's runtime folder, so settings and tunnel state
    // stay out of the user's own, and are deleted along with the test object.
    QTemporaryDir m_dir;
    ScriptedServer* m_server = nullptr;
};

void VpnServiceTest::initTestCase() {
    // The environment is set before the application's objects are first used. A child process
    // inherits it as well, which is how the pelmora-cli run further down gets the same home,
    // tunnel folder and backend choice.
    qputenv("HOME", m_dir.filePath("home").toUtf8());
    qputenv("PELMORA_SESSION_STORE", "file");
    qputenv("PELMORA_TUNNEL_BACKEND", "simulated");
    qputenv("PELMORA_TUNNEL_DIR", m_dir.filePath("run").toUtf8());
    AppIdentity::apply();
    m_server = new ScriptedServer(this);
    // The address is known only once the server object exists, and Brain must be pointed at it
    // before initialize() runs.
    AppSettings::instance().setBackendOverride(m_server->baseUrl());
    AppSettings::instance().setAnonKeyOverride(u"anon-test-key"_s);
    test_support::waitTask(Brain::instance().initialize());
    WireguardPlugin::install();
    // Proves that the environment variable took effect before a test starts a tunnel. When
    // initTestCase fails, QtTest runs none of the test functions.
    QCOMPARE(WireguardPlugin::backend().name(), u"simulated"_s);
    test_support::waitTask(VpnService::instance().initialize());
}

// An empty failure means the call must succeed; otherwise it is the exact what() text of the
// exception.
void VpnServiceTest::getVpnConfigAnswers_data() {
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("failure");
    const auto format = [](const char* field) {
        return u"FormatException: get-vpn-config: \"%1\" is missing or not a text"_s.arg(
            QLatin1String(field));
    };
    QTest::newRow("complete") << ScriptedServer::json(200, answer()) << QString();
    QTest::newRow("no clientid") << ScriptedServer::json(200, answer("clientid")) << format("clientid");
    QTest::newRow("clientid a number")
        << ScriptedServer::json(200, answer("clientid", R"("clientid":7)")) << format("clientid");
    // A null value must fail with the same text as a field that is absent.
    QTest::newRow("endpoint null") << ScriptedServer::json(200, answer("endpoint", R"("endpoint":null)"))
                                   << format("endpoint");
    QTest::newRow("config an object")
        << ScriptedServer::json(200, answer("wg_quick_config", R"("wg_quick_config":{})"))
        << format("wg_quick_config");
    QTest::newRow("country_code a list")
        << ScriptedServer::json(200, answer("country_code", R"("country_code":["DE"])"))
        << format("country_code");
    // A body that is valid JSON but no object is reported as a BrainException with the HTTP
    // status, not as a FormatException about one field.
    QTest::newRow("not an object") << ScriptedServer::json(200, "[]") << u"BrainException(200: unknown)"_s;
    QTest::newRow("refused") << ScriptedServer::json(404, R"({"error":"unknown_country"})")
                             << u"BrainException(404: unknown_country)"_s;
    // The scripted reply carries status 200, yet the expected text says status 0: a dropped
    // connection must not be reported with an HTTP status.
    QTest::newRow("connection dropped")
        << Reply{200, {}, {}, {}, false, false, true}
        << u"FunctionException(status: 0, details: connection failed, reasonPhrase: )"_s;
}

void VpnServiceTest::getVpnConfigAnswers() {
    QFETCH(Reply, reply);
    QFETCH(QString, failure);
    // Forgets the requests of earlier rows, so that value(0) below is the request of this row.
    m_server->clearRequests();
    m_server->script("POST", "/functions/v1/get-vpn-config", reply);
    // Stays empty when nothing is thrown, which is what the "complete" row expects. In the "no
    // clientid" row a call that wrongly succeeded would pass both field checks and be caught by
    // the comparison after the catch.
    QString thrown;
    try {
        const VpnConfig config = test_support::waitTask(getVpnConfig(Brain::instance(), u"DE"_s));
        QCOMPARE(config.endpoint, u"203.0.113.5:51820"_s);
        QCOMPARE(config.wgQuickConfig, u"[Interface]\n"_s);
    } catch (const std::exception& error) {
        thrown = QString::fromUtf8(error.what());
    }
    QCOMPARE(thrown, failure);
    // Checked for the failing rows too, since the request does not depend on the answer. If no
    // request arrived, value(0) yields a default one and the comparison fails instead of reading
    // out of range.
    QCOMPARE(m_server->requestsTo("/functions/v1/get-vpn-config").value(0).body, R"({"country_code":"DE"})");
}

void VpnServiceTest::connectStartsWhateverActivationDoes_data() {
    QTest::addColumn<Activation>("activation");
    QTest::newRow("no handler") << Activation::noHandler;
    QTest::newRow("active") << Activation::active;
    QTest::newRow("reboot_required") << Activation::rebootRequired;
    QTest::newRow("sysext_failed") << Activation::sysextFailed;
    QTest::newRow("sysext_busy") << Activation::sysextBusy;
    QTest::newRow("handler throws") << Activation::throws;
}

// Plays the extension's side of the channel, connects through the service, and then reads the
// backend's record to see that the start request arrived with this row's server and location.
void VpnServiceTest::connectStartsWhateverActivationDoes() {
    QFETCH(Activation, activation);
    const MethodChannel sysext(QString::fromLatin1(VpnService::sysextChannel));
    int activations = 0;
    // The handler captures locals by reference, so it must be taken off the channel before this
    // function returns.
    if (activation != Activation::noHandler)
        sysext.setMethodCallHandler([&](const MethodCall& call, MethodResult result) {
            QCOMPARE(call.method, u"activate"_s);
            ++activations;
            switch (activation) {
            case Activation::active:
                result.success(u"active"_s);
                break;
            case Activation::rebootRequired:
                result.success(u"reboot_required"_s);
                break;
            case Activation::sysextFailed:
                result.error(u"sysext_failed"_s, u"Denied"_s, u"8"_s);
                break;
            case Activation::sysextBusy:
                result.error(u"sysext_busy"_s, u"activation already in progress"_s);
                break;
            case Activation::throws:
                // Leaves the handler without having answered through result, so connect() has to
                // cope with a fault as well as with an error answer.
                throw std::runtime_error("bridge fault");
            // Not reached, as no handler is installed for this case; it is listed so that the
            // switch names all enumerators.
            case Activation::noHandler:
                break;
            }
        });
    QVERIFY(Messenger::defaultInstance()->hasMessageHandler(sysext.name()) ==
            (activation != Activation::noHandler));

    const QString location = QString::fromLatin1(QTest::currentDataTag());
    // Different for each row, as is the location: active has the value 1 and gives 198.51.100.2. A
    // record left by an earlier row therefore cannot satisfy the comparisons below.
    const QString server = u"198.51.100.%1:51820"_s.arg(int(activation) + 1);
    test_support::waitTask(
        VpnService::instance().connect(server, QString::fromLatin1(wgQuickConfig), location));
    sysext.setMethodCallHandler({});

    // One connect asks for activation exactly once, even after an error or an exception; there is
    // no second attempt.
    QCOMPARE(activations, activation == Activation::noHandler ? 0 : 1);
    const auto record = WireguardPlugin::backend().record();
    QVERIFY(record);
    QCOMPARE(record->endpoint, server);
    QCOMPARE(record->location, location);
    // The exact stage is left open, because the simulated tunnel moves on with time while the test
    // runs.
    QVERIFY(WireguardPlugin::backend().stage() != u"disconnected"_s);

    test_support::waitTask(VpnService::instance().disconnect());
    // Teardown takes time, so the stage is polled; the next row then begins without a tunnel.
    QTRY_COMPARE(WireguardPlugin::backend().stage(), u"disconnected"_s);
}

void VpnServiceTest::coverageOfAnotherProcessesTunnel_data() {
    QTest::addColumn<QString>("allowedIps");
    QTest::addColumn<bool>("full");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("note");
    // For a split tunnel the note and the reason are the same sentence. With full coverage there
    // is still a reason, but the note is empty.
    const QString refusal = u"The kill switch needs a tunnel that carries all your traffic."_s;
    QTest::newRow("split") << u"10.66.66.0/24"_s << false << refusal << refusal;
    QTest::newRow("full") << u"0.0.0.0/0, ::/0"_s << true
                          << u"No blocking table is in place for this tunnel."_s << QString();
}

// A tunnel started by another process (the CLI, as a second simulated backend on the same runtime
// folder): the app takes its coverage from the tunnel's state, so the note beside its switch and
// the reason it would give say what `pelmora-cli killswitch status` says.
void VpnServiceTest::coverageOfAnotherProcessesTunnel() {
    QFETCH(QString, allowedIps);
    QFETCH(bool, full);
    QFETCH(QString, reason);
    QFETCH(QString, note);
    VpnService& vpn = VpnService::instance();
    test_support::waitTask(vpn.setKillSwitch(true));
    QVERIFY(!vpn.fullTunnel());
    // Created before the tunnel starts, so the note compared below has to reflect a change that
    // came after construction.
    const KillSwitchToggle toggle;

    // The same folder as PELMORA_TUNNEL_DIR. It is what connects this backend to the app's own,
    // which is a separate object.
    SimulatedBackend other(m_dir.filePath("run"));
    QString config = QString::fromLatin1(wgQuickConfig);
    config.replace(u"AllowedIPs = 10.66.66.0/24"_s, u"AllowedIPs = "_s + allowedIps);
    test_support::waitTask(other.start({u"203.0.113.7:51820"_s, config, {}, u"NL"_s}));
    QTRY_VERIFY2(vpn.fullTunnel() == full, "the app did not take the tunnel's coverage");
    QCOMPARE(vpn.tunnelLocation(), u"NL"_s);
    // What the CLI asks for its status lines, through the service rather than the plug-in.
    const TunnelProtocol::TunnelState state = test_support::waitTask(vpn.tunnelState());
    QCOMPARE(state.location, u"NL"_s);
    QVERIFY2(state.stage != u"disconnected"_s, qPrintable(state.stage));
    QCOMPARE(state.killSwitchActive, WireguardPlugin::backend().killSwitchActive());
    const QString appReason =
        KillSwitchSetting::idleReason(true, WireguardPlugin::backend().killSwitchActive(), vpn.fullTunnel());
    QCOMPARE(appReason, reason);
    QCOMPARE(toggle.note(), note);

    QProcess cli;
    // Error output goes straight to the test's own, which leaves standard output as pure JSON for
    // the parser.
    cli.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    cli.start(QStringLiteral(PELMORA_BINARY_DIR "/cli/pelmora-cli"),
              {u"--json"_s, u"killswitch"_s, u"status"_s});
    // False if the program could not be started or has not ended within 30 seconds.
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 0);
    // Output that does not parse becomes an empty object, so the "enabled" check below fails on
    // it.
    const QJsonObject status = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
    QCOMPARE(status.value("enabled").toBool(), true);
    QCOMPARE(status.value("reason").toString(), appReason);

    // The tunnel is stopped by the backend that started it. The setting is switched off last,
    // because the service is shared with the next row, which begins by switching it on.
    test_support::waitTask(other.stop({}));
    QTRY_VERIFY(!vpn.fullTunnel());
    test_support::waitTask(vpn.setKillSwitch(false));
}

void VpnServiceTest::toolOutputHidesThePrivateKey() {
    const Sensitive key(u"yAnz5TF+lXXJte14tji3zlMNq+hd2rYUIgJBgB3fBmk="_s);
    // The key appears twice, so replacing just the first occurrence would fail here.
    QCOMPARE(
        redactSecret(
            u"wg: bad key yAnz5TF+lXXJte14tji3zlMNq+hd2rYUIgJBgB3fBmk= (twice: yAnz5TF+lXXJte14tji3zlMNq+hd2rYUIgJBgB3fBmk=)"_s,
            key),
        u"wg: bad key <redacted> (twice: <redacted>)"_s);
    // With no key to hide, the text must come back unchanged, without a marker.
    QCOMPARE(redactSecret(u"interface up"_s, Sensitive()), u"interface up"_s);
}

// The stages come from the clock alone: a clock that stands still holds the stage however long
// the test takes, and one step of it moves the tunnel on.
void VpnServiceTest::simulatedTunnelFollowsItsClock() {
    QTemporaryDir dir;
    SimulatedBackend tunnel(dir.path());
    const qint64 start = 1'700'000'000'000;
    // Set before start(), so that the tunnel's first stage is timed from this fixed moment and not
    // from the system clock.
    tunnel.setClock([] { return start; });
    QSignalSpy stages(&tunnel, &TunnelBackend::stageChanged);
    test_support::waitTask(
        tunnel.start({u"203.0.113.9:51820"_s, QString::fromLatin1(wgQuickConfig), {}, u"NL"_s}));
    QCOMPARE(stages.size(), 1);
    QCOMPARE(stages.at(0).at(0).toString(), u"prepare"_s);

    // Moves the clock to a time counted from start, not from the previous step, then checks that
    // the stage and the last signal agree. The time is copied into the lambda because the backend
    // still uses that clock after step returns.
    const auto step = [&](std::chrono::milliseconds after, const QString& expected) {
        tunnel.setClock([at = start + after.count()] { return at; });
        QCOMPARE(tunnel.stage(), expected);
        QCOMPARE(stages.last().at(0).toString(), expected);
    };
    step(SimulatedBackend::prepareTime, u"connecting"_s);
    // Exactly the sum of both durations: reaching the boundary already counts as connected.
    step(SimulatedBackend::prepareTime + SimulatedBackend::handshakeTime, u"connected"_s);
    // prepare, connecting and connected: one signal per change, and none for reading the stage
    // again.
    QCOMPARE(stages.size(), 3);
    QCOMPARE(tunnel.record()->connectedAt,
             QDateTime::fromMSecsSinceEpoch(
                 start + (SimulatedBackend::prepareTime + SimulatedBackend::handshakeTime).count()));

    const qint64 stopAt = start + 10'000;
    tunnel.setClock([stopAt] { return stopAt; });
    test_support::waitTask(tunnel.stop({}));
    // stop() completes while the stage is still disconnecting; the clock must advance by
    // teardownTime before the tunnel is down.
    QCOMPARE(tunnel.stage(), u"disconnecting"_s);
    tunnel.setClock([at = stopAt + SimulatedBackend::teardownTime.count()] { return at; });
    QCOMPARE(tunnel.stage(), u"disconnected"_s);
    // The three stages of the start plus disconnecting and disconnected.
    QCOMPARE(stages.size(), 5);
}

QTEST_GUILESS_MAIN(VpnServiceTest)
#include "tst_vpn_service.moc"
