// The security and profile screens against a scripted server, for the answers the devserver never
// gives: a load that has not ended or failed, exact breach records, refused checks, exact counts,
// a refused deletion.

#include "account/password_checker_state.h"
#include "account/profile_screen_state.h"
#include "account/security_screen_state.h"
#include "account_screens.h"
#include "backend/brain.h"
#include "platform/app_identity.h"
#include "platform/app_settings.h"
#include "support/scripted_server.h"
#include "support/wait_task.h"
#include "tunnel_backend.h"
#include "ui/theme.h"
#include "vpn/vpn_service.h"
#include "wireguard_plugin.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace testing;
using Status = PasswordCheckerState::Status;
using Reply = ScriptedServer::Reply;
// Lets a Reply travel through the QVariant columns of the data-driven tests. The macro specialises
// a Qt template, so it has to stand at global scope, ahead of the anonymous namespace.
Q_DECLARE_METATYPE(Reply)

namespace {

// Each path serves twice: to script an answer and to count the requests that reached it.
const QByteArray kList = "/functions/v1/dwm-list";
const QByteArray kCheck = "/functions/v1/dwm-check-password";
const QByteArray kDelete = "/functions/v1/admin-delete-user";
// The signed-in user's address. The session, the monitored email and the check after a failed
// deletion all have to agree on it.
const QString kAddress = QStringLiteral("ann@example.com");

// The endpoint is loopback and the same one the deletion test passes to connect(); the backend is
// the simulated one chosen in initTestCase().
const QByteArray wgQuickConfig = "[Interface]\nPrivateKey = aGVyZSBpcyBubyByZWFsIGtleSBhdCBhbGwgISEhISE=\n"
                                 "Address = 10.66.66.2/32\n\n[Peer]\n"
                                 "PublicKey = cGVlciBrZXkgZm9yIHRoZSBzZXJ2aWNlIHRlc3QgISE=\n"
                                 "Endpoint = 127.0.0.1:51820\nAllowedIPs = 10.66.66.0/24\n";

// The expiry is worked out from the clock on each call, one hour ahead. A fixed expires_at would
// one day lie in the past and hand the tests an expired session.
QByteArray sessionJson() {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    return QJsonDocument(
               QJsonObject{{QStringLiteral("access_token"), QStringLiteral("access-1")},
                           {QStringLiteral("token_type"), QStringLiteral("bearer")},
                           {QStringLiteral("expires_in"), 3600},
                           {QStringLiteral("expires_at"), now + 3600},
                           {QStringLiteral("refresh_token"), QStringLiteral("refresh-1")},
                           {QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), QStringLiteral("u-1")},
                                                                {QStringLiteral("email"), kAddress}}}})
        .toJson(QJsonDocument::Compact);
}

QJsonObject asset(int id, const QString& kind, const QString& value, const QString& status) {
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("kind"), kind},
                       {QStringLiteral("value"), value},
                       {QStringLiteral("status"), status}};
}

// Title and date are JSON values rather than strings so that a row can pass null for either. The
// classes are numbered from 1: a count of 2 gives "Class 1" and "Class 2". Every hit names asset
// 1, so a summary with hits should hold an asset with that id.
QJsonObject hit(int id, const QString& name, const QJsonValue& title, const QJsonValue& date, int classes) {
    QJsonArray dataClasses;
    for (int i = 1; i <= classes; ++i)
        dataClasses.append(QStringLiteral("Class %1").arg(i));
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("asset_id"), 1},
                       {QStringLiteral("breach_name"), name},
                       {QStringLiteral("breach_title"), title},
                       {QStringLiteral("breach_date"), date},
                       {QStringLiteral("data_classes"), dataClasses}};
}

// total_hits is taken from the list itself, so a row cannot state a total that contradicts its
// hits.
Reply summary(const QJsonArray& assets, const QJsonArray& hits) {
    return ScriptedServer::json(200, QJsonDocument(QJsonObject{{QStringLiteral("enabled"), true},
                                                               {QStringLiteral("total_hits"), hits.size()},
                                                               {QStringLiteral("assets"), assets},
                                                               {QStringLiteral("hits"), hits}})
                                         .toJson(QJsonDocument::Compact));
}

// An answer that holds the request open: the server records the request, but the screen stays in
// its waiting state for as long as the test looks at it.
Reply stalled() {
    Reply reply;
    reply.stall = true;
    return reply;
}

} // namespace

class AccountScriptedTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    ScriptedServer* m_server = nullptr;

    // Null when the screen did not open or its state is of another type, so callers verify the
    // pointer before using it.
    SecurityScreenState* openSecurity(ScreenHost& host) {
        return host.openEmbedded(Route::Security) ? host.state<SecurityScreenState>() : nullptr;
    }

    // Tells only that the load has ended, within ten seconds, not that it succeeded;
    // loadFailsThenRetry() uses it for a failed load too and then asks loadFailed().
    bool loaded(SecurityScreenState* state) {
        return QTest::qWaitFor([state] { return !state->loading(); }, 10000);
    }

private slots:
    // Runs once, and its order matters. The environment comes first, so that home, session store
    // and tunnel folder are settled before the app's singletons start; then the backend address,
    // which has to point at the scripted server before Brain initialises. The session made at the
    // end is shared by every test below.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        qputenv("HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
        qputenv("PELMORA_SESSION_STORE", "file");
        qputenv("PELMORA_TUNNEL_BACKEND", "simulated");
        qputenv("PELMORA_TUNNEL_DIR", m_dir.filePath(QStringLiteral("run")).toUtf8());
        AppIdentity::apply();
        m_server = new ScriptedServer(this);
        AppSettings::instance().setBackendOverride(m_server->baseUrl());
        AppSettings::instance().setAnonKeyOverride(QStringLiteral("anon-test-key"));
        WireguardPlugin::install();
        test_support::waitTask(Brain::instance().initialize());
        // The token answer must be in place before signIn() asks for it. Since it is scripted, the
        // password given does not matter.
        m_server->script("POST", "/auth/v1/token", ScriptedServer::json(200, sessionJson()));
        test_support::waitTask(Brain::instance().signIn(kAddress, QStringLiteral("pw")));
        // Without a session the tests below would fail for unrelated reasons, so the whole run
        // stops here instead.
        QVERIFY(Brain::instance().currentSession());
    }

    // Runs before each test and each data row. The tests expect exact request counts and a single
    // snack bar, so what an earlier one left behind would break them.
    void init() {
        clearSnackBars();
        m_server->clearRequests();
    }

    // The unit is picked from the unrounded count, and one decimal is rounded afterwards. So
    // 999999 stays in thousands, 999.999 becoming "1000.0k" rather than "1.0M". 1250 is the tie:
    // 1.25 goes up to "1.3k", not to the even "1.2k".
    void fmt_data() {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("999") << qint64(999) << QStringLiteral("999");
        QTest::newRow("1000") << qint64(1000) << QStringLiteral("1.0k");
        QTest::newRow("1234") << qint64(1234) << QStringLiteral("1.2k");
        QTest::newRow("1250") << qint64(1250) << QStringLiteral("1.3k");
        QTest::newRow("999999") << qint64(999999) << QStringLiteral("1000.0k");
        QTest::newRow("2000000") << qint64(2000000) << QStringLiteral("2.0M");
    }

    void fmt() {
        QFETCH(qint64, count);
        QFETCH(QString, text);
        QCOMPARE(PasswordCheckerState::fmt(count), text);
    }

    void beforeTheFirstLoadEnds() {
        m_server->script("POST", kList, stalled());
        m_server->script("POST", kCheck, stalled());
        ScreenHost host;
        SecurityScreenState* state = openSecurity(host);
        QVERIFY(state);
        // Waiting for the request proves that the load is under way, so loading() below reflects
        // an open request and not a screen that has yet to ask.
        QTRY_COMPARE(m_server->requestsTo(kList).size(), 1);
        QVERIFY(state->loading());
        // While nothing is known the header shows the same title as for a user without watched
        // emails; only the email card tells that a load is running.
        QCOMPARE(host.text(QStringLiteral("headerTitle")), QStringLiteral("Stay ahead of leaks"));
        QCOMPARE(host.text(QStringLiteral("headerText")),
                 QStringLiteral(
                     "Check a password or add an email to start monitoring the dark web for your details."));
        QVERIFY(host.shown(QStringLiteral("emailsLoading")));
        QVERIFY(!host.shown(QStringLiteral("addEmailRow")));
        QVERIFY(!host.shown(QStringLiteral("emailsFailed")));
        // Resizes to the narrow window and back to the desktop size, so the click further down
        // works on the first layout again.
        host.screenshots(QStringLiteral("security_loading"));

        // A check on its way: the blue spinner and "Checking…".
        auto* debounce = new ManualDebounce;
        // Has to be swapped in before typing, since the keystrokes are what start the delay. The
        // check then leaves on fire() and not after a real wait.
        state->checker()->setDebounce(debounce);
        QVERIFY(host.click(QStringLiteral("passwordField")));
        host.typeKeys(QStringLiteral("hunter22"));
        debounce->fire();
        // The answer stalls, so from here on the checker stays in its checking state and the
        // spinner can be inspected without a race.
        QTRY_COMPARE(m_server->requestsTo(kCheck).size(), 1);
        QVERIFY(host.shown(QStringLiteral("checkSpinner")));
        QVERIFY(!host.shown(QStringLiteral("statusIcon")));
        QCOMPARE(host.text(QStringLiteral("statusTitle")), QStringLiteral("Checking…"));
        QCOMPARE(host.item(QStringLiteral("statusTitle"))->property("color").value<QColor>(),
                 QColor::fromRgba(Palette::textPrimary));
        host.screenshots(QStringLiteral("security_password_checking"));
    }

    // The rows column counts listed emails, not assets, and the header follows the number of hits:
    // one gives the singular, two the plural, and none a text that depends on whether an email is
    // watched.
    void summaries_data() {
        QTest::addColumn<QJsonArray>("assets");
        QTest::addColumn<QJsonArray>("hits");
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("addRow");
        const QJsonObject email = asset(1, QStringLiteral("email"), kAddress, QStringLiteral("leaked"));
        const QJsonObject phone =
            asset(2, QStringLiteral("phone"), QStringLiteral("+44 20 7946 0000"), QStringLiteral("clean"));
        QTest::newRow("one_hit") << QJsonArray{email}
                                 << QJsonArray{hit(1, QStringLiteral("Alpha"), QStringLiteral("Alpha Inc"),
                                                   QStringLiteral("2020-05-01"), 2)}
                                 << QStringLiteral("1 breach found") << 1
                                 << QStringLiteral("Add another email");
        // Two assets but one row, as the phone is not listed. The second hit has null title and
        // date and nine classes, which feeds the card checks at the end of summaries().
        QTest::newRow("two_hits") << QJsonArray{email, phone}
                                  << QJsonArray{hit(1, QStringLiteral("Alpha"), QStringLiteral("Alpha Inc"),
                                                    QStringLiteral("2020-05-01"), 2),
                                                hit(2, QStringLiteral("Beta"), QJsonValue(), QJsonValue(), 9)}
                                  << QStringLiteral("2 breaches found") << 1
                                  << QStringLiteral("Add another email");
        // Assets of other kinds are neither listed nor watched addresses.
        QTest::newRow("phone_only") << QJsonArray{phone} << QJsonArray{}
                                    << QStringLiteral("Stay ahead of leaks") << 0
                                    << QStringLiteral("Add an email to monitor");
        // A status the screen has no special text for must still list the address; summaries()
        // expects the line "Watching" for it.
        QTest::newRow("unknown_status")
            << QJsonArray{asset(1, QStringLiteral("email"), kAddress, QStringLiteral("pending"))}
            << QJsonArray{} << QStringLiteral("You're being watched over") << 1
            << QStringLiteral("Add another email");
    }

    void summaries() {
        QFETCH(QJsonArray, assets);
        QFETCH(QJsonArray, hits);
        QFETCH(QString, header);
        QFETCH(int, rows);
        QFETCH(QString, addRow);
        m_server->script("POST", kList, summary(assets, hits));
        ScreenHost host;
        SecurityScreenState* state = openSecurity(host);
        QVERIFY(state);
        QVERIFY(loaded(state));
        QCOMPARE(host.text(QStringLiteral("headerTitle")), header);
        QCOMPARE(state->emails().size(), rows);
        // The first row's item must exist exactly when emails are expected; find() gives null for
        // a missing item, where item() would abort the run.
        QCOMPARE(bool(host.find(QStringLiteral("emailRow0"))), rows > 0);
        QCOMPARE(host.text(QStringLiteral("addRowText")), addRow);
        // The label over the breach cards depends on the hits alone, not on the number of emails.
        QCOMPARE(host.shown(QStringLiteral("breachesLabel")), !hits.isEmpty());
        // Comparing with a QLatin1String compares the characters; two plain C strings would be
        // compared by address.
        if (QTest::currentDataTag() == QLatin1String("unknown_status"))
            QCOMPARE(host.text(QStringLiteral("emailLine")), QStringLiteral("Watching"));
        // The card checks below need two cards, so the other rows end here.
        if (QTest::currentDataTag() != QLatin1String("two_hits")) return;
        // Without a title its name, without a date no year, and at most six of its nine classes.
        auto* second = host.item(QStringLiteral("breachCard1"));
        // Both cards use the same object names inside, so the search starts at the card. A search
        // from the window would always return the first card's title.
        QCOMPARE(ScreenHost::findIn(second, QStringLiteral("breachTitle"))->property("text").toString(),
                 QStringLiteral("Beta"));
        // The year item exists in a card without a date as well; it is only hidden.
        QVERIFY(!ScreenHost::findIn(second, QStringLiteral("breachYear"))->isVisible());
        QCOMPARE(
            second->property("chips").toStringList(),
            (QStringList{QStringLiteral("Class 1"), QStringLiteral("Class 2"), QStringLiteral("Class 3"),
                         QStringLiteral("Class 4"), QStringLiteral("Class 5"), QStringLiteral("Class 6")}));
        auto* first = host.item(QStringLiteral("breachCard0"));
        QCOMPARE(ScreenHost::findIn(first, QStringLiteral("breachTitle"))->property("text").toString(),
                 QStringLiteral("Alpha Inc"));
        // Only the year of "2020-05-01" is shown.
        QCOMPARE(ScreenHost::findIn(first, QStringLiteral("breachYear"))->property("text").toString(),
                 QStringLiteral("2020"));
        host.screenshots(QStringLiteral("security_breach_cards"));
    }

    // The address is 103 characters long, 70 of them before the "@", far more than fits a window
    // 430 wide.
    void longAddressOnOneLine() {
        const QString longAddress = QString(70, u'x') + QStringLiteral("@a-rather-long-domain.example.com");
        m_server->script(
            "POST", kList,
            summary(QJsonArray{asset(1, QStringLiteral("email"), longAddress, QStringLiteral("clean"))},
                    QJsonArray{}));
        ScreenHost host;
        SecurityScreenState* state = openSecurity(host);
        QVERIFY(state);
        QVERIFY(loaded(state));
        host.resize(narrowWidth, narrowHeight);
        auto* address = host.item(QStringLiteral("emailAddress"));
        // The text property keeps the whole address; only its drawing is cut short. The two checks
        // after it make sure that it was elided and not wrapped onto a second line.
        QCOMPARE(address->property("text").toString(), longAddress);
        QVERIFY(address->property("truncated").toBool());
        QCOMPARE(address->property("lineCount").toInt(), 1);
    }

    void loadFailsThenRetry() {
        m_server->script("POST", kList, ScriptedServer::json(500, R"({"error":"down"})"));
        ScreenHost host;
        SecurityScreenState* state = openSecurity(host);
        QVERIFY(state);
        QVERIFY(loaded(state));
        QVERIFY(state->loadFailed());
        // The state keeps the technical error, of which only the start is compared, while the card
        // shows the user a fixed sentence.
        QVERIFY(state->loadError()->startsWith(QStringLiteral("FunctionException(status: 500")));
        QVERIFY(host.shown(QStringLiteral("emailsFailed")));
        QCOMPARE(host.text(QStringLiteral("loadFailedText")),
                 QStringLiteral("Couldn't load your monitoring."));
        // While the load has failed, adding an email is not offered.
        QVERIFY(!host.shown(QStringLiteral("addEmailRow")));
        host.screenshots(QStringLiteral("security_error"));

        // A retry keeps the card, without the spinner, until its answer comes.
        m_server->script("POST", kList, stalled());
        // The first retry goes through the accessibility action and the second through a mouse
        // click, so both ways to the button are covered.
        QVERIFY(host.pressAccessible(QStringLiteral("Retry")));
        // Two requests: the failed load and this retry. Only once the second has arrived is it
        // certain that the card is being looked at during the retry.
        QTRY_COMPARE(m_server->requestsTo(kList).size(), 2);
        QVERIFY(host.shown(QStringLiteral("emailsFailed")));
        QVERIFY(!host.shown(QStringLiteral("emailsLoading")));
        m_server->script(
            "POST", kList,
            summary(QJsonArray{asset(1, QStringLiteral("email"), kAddress, QStringLiteral("clean"))},
                    QJsonArray{}));
        // Clicked while the previous retry is still stalled, so an open retry must not block a
        // further one. This request gets the good answer scripted just above.
        QVERIFY(host.click(QStringLiteral("retryButton")));
        QTRY_VERIFY(!state->loadFailed());
        QVERIFY(!host.shown(QStringLiteral("emailsFailed")));
        QVERIFY(host.shown(QStringLiteral("emailRow0")));
        QCOMPARE(host.text(QStringLiteral("emailLine")), QStringLiteral("No breaches found"));
    }

    // The title follows the leaked flag and not the count, so a count of 0 still reads "Found in 0
    // breaches". The noun stays plural for 1 as well, unlike the header in summaries_data().
    // Larger counts are shortened as in fmt_data(): 1250 becomes "1.3k".
    void leakedCounts_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("title");
        QTest::newRow("0") << QByteArray(R"({"count":0,"leaked":true})")
                           << QStringLiteral("Found in 0 breaches");
        QTest::newRow("1") << QByteArray(R"({"count":1,"leaked":true})")
                           << QStringLiteral("Found in 1 breaches");
        QTest::newRow("1250") << QByteArray(R"({"count":1250,"leaked":true})")
                              << QStringLiteral("Found in 1.3k breaches");
        QTest::newRow("2000000") << QByteArray(R"({"count":2000000,"leaked":true})")
                                 << QStringLiteral("Found in 2.0M breaches");
    }

    // Typing quickly sends one request, for the whole text, once the delay has passed.
    void leakedCounts() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, title);
        m_server->script("POST", kList, summary({}, {}));
        m_server->script("POST", kCheck, ScriptedServer::json(200, answer));
        ScreenHost host;
        SecurityScreenState* state = openSecurity(host);
        QVERIFY(state);
        QVERIFY(loaded(state));
        auto* debounce = new ManualDebounce;
        state->checker()->setDebounce(debounce);
        const QString typed = QStringLiteral("qwerty9");
        QVERIFY(host.click(QStringLiteral("passwordField")));
        host.typeKeys(typed);
        // Each keystroke starts the delay anew: "qwerty9" has seven characters and gives seven
        // starts, the last of which is still running.
        QCOMPARE(debounce->starts, int(typed.size()));
        QVERIFY(debounce->isActive());
        QCOMPARE(debounce->lastDelay, PasswordCheckerState::checkDelayMs);
        // Nothing may leave before the delay fires, or each partial text would cost a request.
        QCOMPARE(m_server->requestsTo(kCheck).size(), 0);
        debounce->fire();
        // The result is awaited first and the requests counted after it, so a second request sent
        // in the meantime would show up.
        QTRY_VERIFY_WITH_TIMEOUT(state->checker()->result().has_value(), 10000);
        QCOMPARE(m_server->requestsTo(kCheck).size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(m_server->requestsTo(kCheck).first().body).object();
        // The expected parts come from Brain itself. The comparison therefore proves which text
        // was checked, the whole of it and not a shorter prefix typed on the way, but it does not
        // test the digest.
        const auto [prefix, suffix] = Brain::passwordDigestParts(typed);
        QCOMPARE(body.value(QStringLiteral("prefix")).toString(), prefix);
        QCOMPARE(body.value(QStringLiteral("suffix")).toString(), suffix);
        QCOMPARE(host.text(QStringLiteral("statusTitle")), title);
    }

    // The delay is never fired here, so no check is sent and no answer for one is scripted.
    void inputStopsAt128Characters() {
        m_server->script("POST", kList, summary({}, {}));
        ScreenHost host;
        SecurityScreenState* state = openSecurity(host);
        QVERIFY(state);
        auto* debounce = new ManualDebounce;
        state->checker()->setDebounce(debounce);
        QVERIFY(host.click(QStringLiteral("passwordField")));
        // Two keys more than the field takes. Those last two must change neither the field nor the
        // checker's text.
        host.typeKeys(QString(130, u'k'));
        QCOMPARE(host.item(QStringLiteral("passwordField"))->property("text").toString().size(), 128);
        QCOMPARE(state->checker()->text(), QString(128, u'k'));
        // 128 and not 130: a key that the full field rejects must not restart the delay either.
        QCOMPARE(debounce->starts, 128);
    }

    // Two ways to fail. A 202 is a success by its status, so the refusal has to be read from the
    // error in the body, whose code is then shown as it is; a 500 arrives as an exception whose
    // text begins with the status.
    void refusedChecks_data() {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << ScriptedServer::json(202, R"({"error":"rate_limited"})")
                                 << QStringLiteral("rate_limited");
        QTest::newRow("failed") << ScriptedServer::json(500, R"({"error":"boom"})")
                                << QStringLiteral("FunctionException(status: 500");
    }

    void refusedChecks() {
        QFETCH(Reply, reply);
        QFETCH(QString, text);
        m_server->script("POST", kList, summary({}, {}));
        m_server->script("POST", kCheck, reply);
        ScreenHost host;
        SecurityScreenState* state = openSecurity(host);
        QVERIFY(state);
        QVERIFY(loaded(state));
        auto* debounce = new ManualDebounce;
        state->checker()->setDebounce(debounce);
        QVERIFY(host.click(QStringLiteral("passwordField")));
        host.typeKeys(QStringLiteral("letmein"));
        debounce->fire();
        QTRY_VERIFY_WITH_TIMEOUT(!state->checker()->checking(), 10000);
        QCOMPARE(state->checker()->status(), Status::Failed);
        QCOMPARE(host.text(QStringLiteral("statusTitle")), QStringLiteral("Couldn't check"));
        // Compared by its start, since the exception's text goes on after the status. On a
        // mismatch the message prints what was really shown.
        QVERIFY2(host.text(QStringLiteral("statusText")).startsWith(text),
                 qPrintable(host.text(QStringLiteral("statusText"))));
        // Only the title takes the colour of a bad result; the reason below it keeps the secondary
        // text colour.
        QCOMPARE(host.item(QStringLiteral("statusTitle"))->property("color").value<QColor>(),
                 QColor::fromRgba(Palette::statusBad));
        QCOMPARE(host.item(QStringLiteral("statusText"))->property("color").value<QColor>(),
                 QColor::fromRgba(Palette::textSecondary));
        if (QTest::currentDataTag() == QLatin1String("refused"))
            host.screenshots(QStringLiteral("security_password_refused"));
    }

    void failedDeletionKeepsTheSession_data() {
        QTest::addColumn<Reply>("reply");
        QTest::newRow("server_error") << ScriptedServer::json(500, R"({"error":"db"})");
        // Also a success by its status, but without a body to confirm the deletion. The test holds
        // it to the same outcome as the server error: an error message and a kept session.
        QTest::newRow("no_content") << Reply{204, {}, {}, {}, false, false, false};
    }

    void failedDeletionKeepsTheSession() {
        QFETCH(Reply, reply);
        m_server->script("POST", kDelete, reply);
        // The tunnel is brought up first, so that its end can be observed at the bottom of the
        // test. waitTask() blocks until the coroutine has finished.
        test_support::waitTask([]() -> QCoro::Task<> {
            co_await VpnService::instance().initialize();
            co_await VpnService::instance().connect(QStringLiteral("127.0.0.1:51820"),
                                                    QString::fromLatin1(wgQuickConfig), QStringLiteral("DE"));
        }());
        // Reaching "connected" is a precondition: without it the final wait for "disconnected"
        // could pass though nothing was ever stopped.
        QTRY_COMPARE_WITH_TIMEOUT(WireguardPlugin::backend().stage(), QStringLiteral("connected"), 5000);
        ScreenHost host;
        QVERIFY(host.openPage(Route::Profile));
        auto* state = host.state<ProfileScreenState>();
        QVERIFY(state);
        // The spy has to exist before the deletion is confirmed, as it records only signals
        // emitted after its creation.
        QSignalSpy snackBars(&SnackBar::instance(), &SnackBar::shown);
        QVERIFY(host.pressAccessible(QStringLiteral("Delete your account")));
        // Waits until the dialog has fully opened, so that the confirm button is there to be
        // pressed.
        QTRY_VERIFY(host.object(QStringLiteral("confirmDialog"))->property("opened").toBool());
        QVERIFY(host.pressItem(QStringLiteral("confirmButton")));
        QTRY_COMPARE_WITH_TIMEOUT(snackBars.count(), 1, 10000);
        QCOMPARE(
            snackBars.first().at(0).toString(),
            QStringLiteral("Could not delete your account. Check your connection and try again, or email ") +
                AppSettings::instance().supportEmail() + u'.');
        // The signal's second argument is the look; the message has to appear as an error and not
        // as a plain notice.
        QCOMPARE(snackBars.first().at(1).value<SnackBar::Look>(), SnackBar::Error);
        // The guard is lifted and the row usable again, so the user can try once more.
        QVERIFY(!state->deleting());
        QVERIFY(host.item(QStringLiteral("deleteRow"))->isEnabled());
        QCOMPARE(Brain::instance().currentEmail(), std::optional<QString>(kAddress));
        // The empty first page and the profile page: a failed deletion must not navigate away.
        QCOMPARE(Navigator::instance().depth(), 2);
        // The session survives the failure but the tunnel does not: it is expected to end although
        // the account remains. It is waited for because it may finish after the message appears.
        QTRY_COMPARE_WITH_TIMEOUT(WireguardPlugin::backend().stage(), QStringLiteral("disconnected"), 5000);
    }

    // While the deletion runs its row is disabled and shows the red spinner, and a second request
    // asks nothing.
    void deletingIsGuarded() {
        m_server->script("POST", kDelete, stalled());
        ScreenHost host;
        QVERIFY(host.openPage(Route::Profile));
        auto* state = host.state<ProfileScreenState>();
        QVERIFY(state);
        QVERIFY(host.pressAccessible(QStringLiteral("Delete your account")));
        QTRY_VERIFY(host.object(QStringLiteral("confirmDialog"))->property("opened").toBool());
        QVERIFY(host.pressItem(QStringLiteral("confirmButton")));
        // Once the request has reached the server and stalls there, the deletion stays in progress
        // for the rest of the test.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requestsTo(kDelete).size(), 1, 5000);
        QVERIFY(state->deleting());
        QVERIFY(!host.item(QStringLiteral("deleteRow"))->isEnabled());
        // The confirmation has closed by now, so an open dialog after the next call could only be
        // a new one.
        QVERIFY(!Dialogs::instance().isOpen());
        // Called on the state directly, past the disabled row, so it is the state's own guard that
        // gets tested. Neither a second confirmation nor a second request may follow.
        state->deleteAccount();
        QVERIFY(!Dialogs::instance().isOpen());
        QCOMPARE(m_server->requestsTo(kDelete).size(), 1);
        host.screenshots(QStringLiteral("profile_deleting"));
    }
};

// Supplies main() and runs the private slots in the order they are declared. The test class is
// declared in this .cpp, so its generated meta-object code is included after it.
QTEST_MAIN(AccountScriptedTest)
#include "tst_account_scripted.moc"
