// The facade's calling conventions over real HTTP against a scripted server.
#include "backend/auth_exception.h"
#include "backend/auth_retryable_fetch_exception.h"
#include "backend/auth_session_missing_exception.h"
#include "backend/backend_client.h"
#include "backend/brain.h"
#include "backend/postgrest_exception.h"
#include "backend/storage_exception.h"
#include "platform/app_identity.h"
#include "platform/app_settings.h"
#include "records/format_exception.h"
#include "support/scripted_server.h"
#include "support/wait_task.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using Reply = ScriptedServer::Reply;

namespace {

// Used both in the session JSON and in the expected request targets and bodies, so the user the
// server reports and the user the client names must match.
const QString userId = u"6a1f0c52-8b5e-4a55-9e0e-0c1d2e3f4a5b"_s;

// Builds the session reply used for password sign-in and code verification. The refresh token
// derives from the access token, so "access-1" comes with "refresh-access-1", and expires_at lies
// expiresIn seconds from now, an hour by default, so the session is still valid while a test uses
// it.
QByteArray sessionJson(const QString& accessToken, int expiresIn = 3600) {
    return QJsonDocument(
               QJsonObject{{u"access_token"_s, accessToken},
                           {u"token_type"_s, u"bearer"_s},
                           {u"expires_in"_s, expiresIn},
                           {u"expires_at"_s, QDateTime::currentSecsSinceEpoch() + expiresIn},
                           {u"refresh_token"_s, u"refresh-"_s + accessToken},
                           {u"user"_s, QJsonObject{{u"id"_s, userId}, {u"email"_s, u"ann@example.com"_s}}}})
        .toJson(QJsonDocument::Compact);
}

// Blocks until the task ends and hands back its result. Whatever the task throws comes out here,
// which failureOf relies on.
template <typename T> T run(QCoro::Task<T>&& task) {
    return test_support::waitTask(std::move(task));
}

// Runs the task and returns the text form of what it threw (empty when it succeeded).
template <typename Task> QString failureOf(Task&& task) {
    // Only types derived from std::exception are turned into text; anything else leaves the helper
    // and fails the test. A returned value is dropped, so void tasks and tasks with a result both
    // fit.
    try {
        run(std::forward<Task>(task));
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    }
    return {};
}

// Works on its own copy of the reply. An empty reason also sets noReason, which asks for a status
// line without a phrase and so differs from a reply whose reason was never touched.
Reply withReason(Reply reply, const QByteArray& reason) {
    reply.reason = reason;
    reply.noReason = reason.isEmpty();
    return reply;
}

} // namespace

// All tests but the one with its own client share the Brain singleton and one server. A session
// left by one test is still there in the next, so a test that depends on being signed in or out
// sets that state itself. Each _data slot supplies the rows of the slot it is named after.
class TestBrainConventions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void initializeIsIdempotent();
    void authEventsReplayLatest();
    void headersAndOtpRequest();
    void functionReplies_data();
    void functionReplies();
    void functionErrors_data();
    void functionErrors();
    void transportFailuresHaveFixedText();
    void authRefusals_data();
    void authRefusals();
    void updateUserMapping_data();
    void updateUserMapping();
    void deleteAccount_data();
    void deleteAccount();
    void signOutWithoutServer();
    void dwmOperations();
    void threatProtection_data();
    void threatProtection();
    void threatProtectionWrite();
    void logErrorRows();
    void logErrorNetworkDown();
    void publicObjects();

private:
    // Kept out of the slots section because Qt Test would otherwise run it as a test of its own.
    void signInScripted();
    // Created in initTestCase and owned by this object through QObject parenting, so it is not
    // deleted by hand.
    ScriptedServer* m_server = nullptr;
};

// Runs once, before the first test. The overrides are set ahead of initialize(), because a later
// initialize() keeps the client that already exists.
void TestBrainConventions::initTestCase() {
    AppIdentity::apply();
    m_server = new ScriptedServer(this);
    AppSettings::instance().setBackendOverride(m_server->baseUrl());
    AppSettings::instance().setAnonKeyOverride(u"anon-test-key"_s);
    run(Brain::instance().initialize());
    QVERIFY(Brain::instance().isInitialized());
}

// Runs before each test and again before each data row. With old requests gone,
// requestsTo(...).value(0) is the first request of the current row. It leaves the session in Brain
// alone.
void TestBrainConventions::init() {
    m_server->clearScripts();
    m_server->clearRequests();
}

void TestBrainConventions::signInScripted() {
    m_server->script("POST", "/auth/v1/token", ScriptedServer::json(200, sessionJson(u"access-1"_s)));
    run(Brain::instance().signIn(u"ann@example.com"_s, u"pw"_s));
    QVERIFY(Brain::instance().currentSession().has_value());
}

void TestBrainConventions::initializeIsIdempotent() {
    // The address is compared, not the contents: a second initialize() must not replace the
    // client, or references taken earlier would dangle.
    BackendClient* before = &Brain::instance().client();
    run(Brain::instance().initialize());
    QCOMPARE(&Brain::instance().client(), before);
    QCOMPARE(Brain::instance().appVersion(), u"1.0.0+1"_s);
}

// A new listener gets the latest event on subscribing, not the whole history, and then the live
// ones.
void TestBrainConventions::authEventsReplayLatest() {
    // A 204 with no content and all the flags off, so the connection behaves normally.
    m_server->script("POST", "/auth/v1/logout", Reply{204, {}, {}, {}, false, false, false});
    // Makes signedOut the latest event, whatever ran before, so the replayed value is known.
    run(Brain::instance().signOut());
    QObject context;
    QList<AuthChangeEvent> events;
    Brain::instance().onAuthStateChange(&context, [&](AuthChangeEvent event) { events.append(event); });
    QCOMPARE(events, QList<AuthChangeEvent>{AuthChangeEvent::signedOut});
    signInScripted();
    QCOMPARE(events, (QList<AuthChangeEvent>{AuthChangeEvent::signedOut, AuthChangeEvent::signedIn}));
    QCOMPARE(Brain::instance().currentEmail(), std::optional<QString>(u"ann@example.com"_s));
}

// Follows the Authorization header through both states: the anon key while signed out, then the
// user's access token once the code is verified. The apikey header stays the anon key throughout.
void TestBrainConventions::headersAndOtpRequest() {
    run(Brain::instance().signOut());
    QCOMPARE(Brain::instance().currentEmail(), std::nullopt);
    m_server->script("POST", "/auth/v1/otp", ScriptedServer::json(200, "{}"));
    // The blanks and the newline are deliberate: the body checked below must hold the trimmed
    // address.
    run(Brain::instance().requestEmailOtp(u"  ann@example.com \n"_s));
    const auto request = m_server->requestsTo("/auth/v1/otp").value(0);
    QCOMPARE(request.header("apikey"), "anon-test-key");
    // Without a session the anon key also serves as the bearer token.
    QCOMPARE(request.header("Authorization"), "Bearer anon-test-key");
    QCOMPARE(request.header("X-Client-Info"), "pelmora-vpn/1.0.0+1");
    QCOMPARE(request.header("X-Supabase-Api-Version"), "2024-01-01");
    QCOMPARE(request.header("Content-Type"), "application/json");
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    QCOMPARE(body.value(u"email"_s).toString(), u"ann@example.com"_s);
    // Asks the server not to open an account for an unknown address, so a code request can only
    // sign in an existing user.
    QCOMPARE(body.value(u"create_user"_s), QJsonValue(false));
    QCOMPARE(body.value(u"data"_s), QJsonValue(QJsonObject()));
    QCOMPARE(body.value(u"code_challenge_method"_s).toString(), u"s256"_s);
    QCOMPARE(body.value(u"code_challenge"_s).toString().size(), 43); // base64url of 32 bytes, no padding

    m_server->script("POST", "/auth/v1/verify", ScriptedServer::json(200, sessionJson(u"access-otp"_s)));
    // Both the address and the code are trimmed, so " 123456 " is sent as "123456".
    run(Brain::instance().verifyEmailOtp(u" ann@example.com"_s, u" 123456 "_s));
    const QJsonObject verify =
        QJsonDocument::fromJson(m_server->requestsTo("/auth/v1/verify").value(0).body).object();
    // Comparing whole objects also fails on an extra field, which checks of single values would
    // miss.
    QCOMPARE(verify,
             (QJsonObject{
                 {u"email"_s, u"ann@example.com"_s}, {u"token"_s, u"123456"_s}, {u"type"_s, u"email"_s}}));

    m_server->script("POST", "/functions/v1/dwm-list", ScriptedServer::json(200, "{}"));
    run(Brain::instance().listBreaches());
    const auto call = m_server->requestsTo("/functions/v1/dwm-list").value(0);
    QCOMPARE(call.header("Authorization"), "Bearer access-otp");
    QCOMPARE(call.header("apikey"), "anon-test-key");
    // The body is compared as raw bytes, so the call must send ack explicitly as false even though
    // the caller passed no argument.
    QCOMPARE(call.body, "{\"ack\":false}");
}

// Only status 200 with a JSON object counts as success. Other 2xx replies become a BrainException
// holding the status and the body's "error" value as text, or "unknown" when there is none.
void TestBrainConventions::functionReplies_data() {
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("failure");
    QTest::newRow("200 object") << ScriptedServer::json(200, R"({"enabled":true})") << QString();
    // Valid JSON, but not an object, so it is refused like plain text.
    QTest::newRow("200 array") << ScriptedServer::json(200, "[1]") << u"BrainException(200: unknown)"_s;
    QTest::newRow("200 text") << ScriptedServer::text(200, "fine") << u"BrainException(200: unknown)"_s;
    QTest::newRow("200 empty json") << ScriptedServer::json(200, "") << u"BrainException(200: unknown)"_s;
    // In a 2xx reply a number is turned into text, so 7 becomes "7". The 403 row of
    // functionErrors_data shows that an error status treats a number differently.
    QTest::newRow("201 error number")
        << ScriptedServer::json(201, R"({"error":7})") << u"BrainException(201: 7)"_s;
    QTest::newRow("202 error text") << ScriptedServer::json(202, R"({"error":"later"})")
                                    << u"BrainException(202: later)"_s;
    // A null error counts as absent and gives "unknown", not the word "null".
    QTest::newRow("201 error null") << ScriptedServer::json(201, R"({"error":null})")
                                    << u"BrainException(201: unknown)"_s;
    // Passes the status and object checks and fails only when the record is read, since there is
    // no month 99. The parser's exception reaches the caller as it is, without a BrainException
    // around it.
    QTest::newRow("200 malformed timestamp")
        << ScriptedServer::json(200, R"({"last_scan_at":"2024-99-01"})")
        << u"FormatException: DwmSummary: \"last_scan_at\" must be an ISO 8601 "
           "date-time or null"_s;
}

void TestBrainConventions::functionReplies() {
    QFETCH(Reply, reply);
    QFETCH(QString, failure);
    m_server->script("POST", "/functions/v1/dwm-list", reply);
    QCOMPARE(failureOf(Brain::instance().listBreaches()), failure);
}

// Each row gives two texts for one reply: the FunctionException as thrown, and the result of
// convertFunctionError. The conversion takes a string "error" from the details, then the reason
// phrase, then "unknown".
void TestBrainConventions::functionErrors_data() {
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("functionError");
    QTest::addColumn<QString>("converted");
    QTest::newRow("404 unknown_country")
        << ScriptedServer::json(404, R"({"error":"unknown_country"})")
        << u"FunctionException(status: 404, details: {\"error\":\"unknown_country\"}, reasonPhrase: Not Found)"_s
        << u"BrainException(404: unknown_country)"_s;
    QTest::newRow("500 empty body")
        << withReason(ScriptedServer::json(500, ""), "Internal Server Error")
        << u"FunctionException(status: 500, details: , reasonPhrase: Internal Server Error)"_s
        << u"BrainException(500: Internal Server Error)"_s;
    // With neither a body nor a phrase, the conversion reaches its last fallback.
    QTest::newRow("500 no reason phrase") << withReason(ScriptedServer::json(500, ""), "")
                                          << u"FunctionException(status: 500, details: , reasonPhrase: )"_s
                                          << u"BrainException(500: unknown)"_s;
    // The number 5 is not a string, so the conversion passes over it and uses the reason phrase
    // "Forbidden".
    QTest::newRow("403 error number")
        << ScriptedServer::json(403, R"({"error":5})")
        << u"FunctionException(status: 403, details: {\"error\":5}, reasonPhrase: Forbidden)"_s
        << u"BrainException(403: Forbidden)"_s;
    // The body is not JSON and has no error field to read. It is kept whole in the details, while
    // the converted text comes from the reason phrase.
    QTest::newRow("502 text")
        << ScriptedServer::text(502, "bad gateway", "text/html")
        << u"FunctionException(status: 502, details: bad gateway, reasonPhrase: Server Error)"_s
        << u"BrainException(502: Server Error)"_s;
}

// invokeFunction throws the raw FunctionException; converting it is a separate step that the
// caller takes.
void TestBrainConventions::functionErrors() {
    QFETCH(Reply, reply);
    QFETCH(QString, functionError);
    QFETCH(QString, converted);
    m_server->script("POST", "/functions/v1/get-vpn-config", reply);
    try {
        run(Brain::instance().invokeFunction(u"get-vpn-config"_s, QJsonObject{{u"country_code"_s, u"DE"_s}}));
        // Reached only if the call succeeds, so a missing exception cannot pass unnoticed.
        QFAIL("expected a FunctionException");
    } catch (const FunctionException& failure) {
        QCOMPARE(QString::fromUtf8(failure.what()), functionError);
        QCOMPARE(Brain::convertFunctionError(failure).toString(), converted);
    }
    // Other operations pass the function error on unchanged.
    m_server->script("POST", "/functions/v1/dwm-add-asset", reply);
    QCOMPARE(failureOf(Brain::instance().addBreachEmail(u"a@b.co"_s)), functionError);
}

// Uses a client of its own, pointed at a local port where no server is expected, so the singleton
// and its session are untouched. Each of the four services reports the failure in its own
// exception type but with the same fixed message, so the text does not depend on the system's
// wording of network errors.
void TestBrainConventions::transportFailuresHaveFixedText() {
    BackendClientOptions options;
    options.baseUrl = u"http://127.0.0.1:1"_s;
    options.anonKey = u"k"_s;
    // Keeps this client's session in memory, apart from the store Brain uses.
    options.sessionStore = std::make_unique<MemorySessionStore>();
    // The options must be moved because the session store is held by a unique_ptr, which cannot be
    // copied.
    BackendClient dead(std::move(options));
    // Status 0 stands for no HTTP reply at all.
    QCOMPARE(failureOf(dead.functions().invoke(u"dwm-list"_s, {})),
             u"FunctionException(status: 0, details: connection failed, reasonPhrase: )"_s);
    QCOMPARE(failureOf(dead.auth().signInWithPassword(u"a@b.co"_s, u"pw"_s)),
             u"AuthRetryableFetchException(message: connection failed, statusCode: 0)"_s);
    QCOMPARE(failureOf(dead.tables().selectMaybeSingle(u"profiles"_s, u"id"_s, {})),
             u"PostgrestException(message: connection failed, code: , details: , hint: )"_s);
    QCOMPARE(failureOf(dead.storage().getPublicObject(u"malware-db/latest.json"_s, std::chrono::seconds(2))),
             u"StorageException(message: connection failed, statusCode: 0)"_s);
    // Plain http to a remote host is refused, while https and plain http to the loopback address
    // are accepted. The two calls after this one have no check around them: an exception from
    // either would fail the test.
    QVERIFY_THROWS_EXCEPTION(SettingsException,
                             AppSettings::checkBackendUrl(u"http://backend.example.com"_s));
    AppSettings::checkBackendUrl(u"https://backend.example.com"_s);
    AppSettings::checkBackendUrl(u"http://[::1]:5000"_s);
}

// The error body comes in several shapes, and each must yield the same three parts. The message is
// found under "message", "msg" or "error_description", and the code under "code", "error_code" or
// "error".
void TestBrainConventions::authRefusals_data() {
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("failure");
    Reply current =
        ScriptedServer::json(400, R"({"code":"invalid_credentials","message":"Invalid login credentials"})");
    // The code stands in both the header and the body with the same value, so the expected text
    // holds whichever is read.
    current.headers.append(qMakePair(QByteArray("x-sb-error-code"), QByteArray("invalid_credentials")));
    QTest::newRow("current shape")
        << current
        << u"AuthException(message: Invalid login credentials, statusCode: 400, code: "
           "invalid_credentials)"_s;
    // Here "code" is the number 422, repeating the status; the textual code must come from
    // "error_code".
    QTest::newRow("legacy shape")
        << ScriptedServer::json(
               422, R"({"code":422,"error_code":"otp_disabled","msg":"Signups not allowed for otp"})")
        << u"AuthException(message: Signups not allowed for otp, statusCode: 422, code: otp_disabled)"_s;
    QTest::newRow("oauth shape") << ScriptedServer::json(
                                        400, R"({"error":"invalid_grant","error_description":"Bad"})")
                                 << u"AuthException(message: Bad, statusCode: 400, code: invalid_grant)"_s;
    // A 5xx status gives a different exception type, without a code, so callers can tell a server
    // that is down from a refusal.
    QTest::newRow("5xx is retryable") << ScriptedServer::json(503, R"({"message":"down"})")
                                      << u"AuthRetryableFetchException(message: down, statusCode: 503)"_s;
}

void TestBrainConventions::authRefusals() {
    QFETCH(Reply, reply);
    QFETCH(QString, failure);
    // Clears any session left by an earlier test; otherwise the last check could not show that the
    // refused sign-in created none.
    run(Brain::instance().signOut());
    m_server->script("POST", "/auth/v1/token", reply);
    QCOMPARE(failureOf(Brain::instance().signIn(u"ann@example.com"_s, u"wrong"_s)), failure);
    QVERIFY(!Brain::instance().currentSession());
}

// The password flag picks the call: true for setPassword, false for attachEmail. The two turn the
// same kind of server refusal into different BrainExceptions.
void TestBrainConventions::updateUserMapping_data() {
    QTest::addColumn<bool>("password");
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("failure");
    // The user returned by a successful update has the session's id but a new address, so a
    // changed currentEmail can only come from this reply.
    const QByteArray user = R"({"id":")" + userId.toUtf8() + R"(","email":"new@example.com"})";
    QTest::newRow("attach ok") << false << ScriptedServer::json(200, user) << QString();
    // The server's 422 becomes 409 with the fixed text email_in_use, so callers need not know the
    // server's wording.
    QTest::newRow("attach taken")
        << false
        << ScriptedServer::json(
               422,
               R"({"code":"email_exists","message":"A user with this email address has already been registered"})")
        << u"BrainException(409: email_in_use)"_s;
    // There is no code here, so the message alone marks the address as taken, and its capitals do
    // not prevent the match.
    QTest::newRow("attach in use") << false << ScriptedServer::json(400, R"({"message":"Address In Use"})")
                                   << u"BrainException(409: email_in_use)"_s;
    QTest::newRow("attach other") << false
                                  << ScriptedServer::json(400, R"({"message":"Unable to validate Email"})")
                                  << u"BrainException(400: Unable to validate Email)"_s;
    // Server trouble is not a refusal of the address, so the retryable exception goes through
    // without being mapped.
    QTest::newRow("attach server down") << false << ScriptedServer::json(503, R"({"message":"down"})")
                                        << u"AuthRetryableFetchException(message: down, statusCode: 503)"_s;
    // A refused password is reported as 400 even though the server answered 422; the server's
    // message is kept.
    QTest::newRow("password same")
        << true
        << ScriptedServer::json(
               422,
               R"({"code":"same_password","message":"New password should be different from the old password."})")
        << u"BrainException(400: New password should be different from the old password.)"_s;
    // "exists" concerns an address, so for a password it must not turn into email_in_use.
    QTest::newRow("password taken marker is not mapped")
        << true << ScriptedServer::json(422, R"({"message":"exists"})") << u"BrainException(400: exists)"_s;
}

void TestBrainConventions::updateUserMapping() {
    QFETCH(bool, password);
    QFETCH(Reply, reply);
    QFETCH(QString, failure);
    signInScripted();
    m_server->script("PUT", "/auth/v1/user", reply);
    // The password is sent with its blanks, which may be part of it, while the address is trimmed.
    // The expected bodies below differ for that reason.
    const QString text = password ? failureOf(Brain::instance().setPassword(u" long password "_s))
                                  : failureOf(Brain::instance().attachEmail(u" new@example.com "_s));
    QCOMPARE(text, failure);
    const QJsonObject sent =
        QJsonDocument::fromJson(m_server->requestsTo("/auth/v1/user").value(0).body).object();
    const QJsonObject expected = password ? QJsonObject{{u"password"_s, u" long password "_s}}
                                          : QJsonObject{{u"email"_s, u"new@example.com"_s}};
    QCOMPARE(sent, expected);
    // After a success the session must show the address from the server's reply without a new
    // sign-in.
    if (failure.isEmpty())
        QCOMPARE(Brain::instance().currentEmail(), std::optional<QString>(u"new@example.com"_s));
}

// Only the 200 row counts as confirmed. An empty 204 is a failure too, with delete_failed in place
// of "unknown", and an error status passes on as an unconverted FunctionException.
void TestBrainConventions::deleteAccount_data() {
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("failure");
    QTest::newRow("200") << ScriptedServer::json(200, R"({"ok":true})") << QString();
    QTest::newRow("204 empty") << Reply{204, {}, {}, {}, false, false, false}
                               << u"BrainException(204: delete_failed)"_s;
    QTest::newRow("202 error") << ScriptedServer::json(202, R"({"error":"queued"})")
                               << u"BrainException(202: queued)"_s;
    QTest::newRow("500")
        << ScriptedServer::json(500, R"({"error":"boom"})")
        << u"FunctionException(status: 500, details: {\"error\":\"boom\"}, reasonPhrase: Internal Server "
           "Error)"_s;
}

void TestBrainConventions::deleteAccount() {
    QFETCH(Reply, reply);
    QFETCH(QString, failure);
    signInScripted();
    m_server->script("POST", "/functions/v1/admin-delete-user", reply);
    // Scripted for every row, though only a confirmed deletion should use it; the request count
    // below shows whether it was.
    m_server->script("POST", "/auth/v1/logout", Reply{204, {}, {}, {}, false, false, false});
    QCOMPARE(failureOf(Brain::instance().deleteAccount()), failure);
    // The body names no user; the request carries an empty object.
    QCOMPARE(m_server->requestsTo("/functions/v1/admin-delete-user").value(0).body, "{}");
    // Signed out only after the server confirmed.
    QCOMPARE(Brain::instance().currentSession().has_value(), !failure.isEmpty());
    QCOMPARE(m_server->requestsTo("/auth/v1/logout").size(), failure.isEmpty() ? 1 : 0);
    // Global scope ends the account's sessions on all devices, not just this one.
    if (failure.isEmpty())
        QCOMPARE(m_server->requestsTo("/auth/v1/logout").value(0).target, "/auth/v1/logout?scope=global");
}

// Signing out must work without the server: the dropped connection raises nothing, and the local
// session goes anyway.
void TestBrainConventions::signOutWithoutServer() {
    signInScripted();
    Reply dropped;
    dropped.drop = true;
    m_server->script("POST", "/auth/v1/logout", dropped);
    QObject context;
    int signedOut = 0;
    // The latest event at this point is signedIn, so the replay on subscribing is not counted and
    // both signedOut events come from the call below.
    Brain::instance().onAuthStateChange(&context, [&](AuthChangeEvent event) {
        if (event == AuthChangeEvent::signedOut) ++signedOut;
    });
    QCOMPARE(failureOf(Brain::instance().signOut()), QString());
    QVERIFY(!Brain::instance().currentSession());
    QCOMPARE(signedOut, 2); // global, then local
}

void TestBrainConventions::dwmOperations() {
    signInScripted();
    // The count arrives as 12.0 and must be read as the integer 12.
    m_server->script("POST", "/functions/v1/dwm-check-password",
                     ScriptedServer::json(200, R"({"count":12.0,"leaked":true})"));
    const PasswordCheckResult result = run(Brain::instance().checkPassword(u"password"_s));
    QCOMPARE(result.count, 12);
    QVERIFY(result.leaked);
    // The SHA-1 of "password" in upper-case hex, split after 5 of its 40 characters, which leaves
    // a suffix of 35. The password itself is not in the request.
    QCOMPARE(m_server->requestsTo("/functions/v1/dwm-check-password").value(0).body,
             R"({"prefix":"5BAA6","suffix":"1E4C9B93F3F0682250B6CF8331B7EE68FD8"})");
    // checkPassword needs an object to read its result from, so text fails even with status 200.
    m_server->script("POST", "/functions/v1/dwm-check-password", ScriptedServer::text(200, "ok"));
    QCOMPARE(failureOf(Brain::instance().checkPassword(u"x"_s)), u"BrainException(200: unknown)"_s);

    // Adding an address has no result to read, so status 200 is enough whatever the body. The 201
    // further down is still refused.
    m_server->script("POST", "/functions/v1/dwm-add-asset", ScriptedServer::text(200, "added"));
    QCOMPARE(failureOf(Brain::instance().addBreachEmail(u" Ann@Example.com"_s)), QString());
    // The address goes out as typed, with its blank and capitals, unlike in attachEmail.
    QCOMPARE(
        QJsonDocument::fromJson(m_server->requestsTo("/functions/v1/dwm-add-asset").value(0).body).object(),
        (QJsonObject{{u"kind"_s, u"email"_s}, {u"email"_s, u" Ann@Example.com"_s}}));
    m_server->script("POST", "/functions/v1/dwm-add-asset", ScriptedServer::json(201, "{}"));
    QCOMPARE(failureOf(Brain::instance().addBreachEmail(u"a@b.co"_s)), u"BrainException(201: unknown)"_s);
}

// Protection counts as on unless the row holds the JSON boolean false. A missing row, null and the
// string "false" all give true.
void TestBrainConventions::threatProtection_data() {
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("answer"); // "true", "false" or the failure's text
    QTest::newRow("no row") << ScriptedServer::json(200, "[]") << u"true"_s;
    QTest::newRow("false") << ScriptedServer::json(200, R"([{"threat_protection_enabled":false}])")
                           << u"false"_s;
    QTest::newRow("true") << ScriptedServer::json(200, R"([{"threat_protection_enabled":true}])")
                          << u"true"_s;
    QTest::newRow("null") << ScriptedServer::json(200, R"([{"threat_protection_enabled":null}])")
                          << u"true"_s;
    QTest::newRow("text") << ScriptedServer::json(200, R"([{"threat_protection_enabled":"false"}])")
                          << u"true"_s;
    // The server answered 200, so this error is raised on the client's side: at most one row is
    // allowed where zero is acceptable.
    QTest::newRow("two rows")
        << ScriptedServer::json(200, R"([{},{}])")
        << u"PostgrestException(message: JSON object requested, multiple (or no) rows returned, "
           "code: PGRST116, details: Results contain 2 rows, application/vnd.pgrst.object+json "
           "requires 1 row, hint: )"_s;
    // Null details and hint are printed as empty text.
    QTest::newRow("expired jwt")
        << ScriptedServer::json(401,
                                R"({"code":"PGRST303","details":null,"hint":null,"message":"JWT expired"})")
        << u"PostgrestException(message: JWT expired, code: PGRST303, details: , hint: )"_s;
}

// Puts the boolean and the failure text into one string so that a single column can describe
// either outcome.
void TestBrainConventions::threatProtection() {
    QFETCH(Reply, reply);
    QFETCH(QString, answer);
    signInScripted();
    m_server->script("GET", "/rest/v1/profiles", reply);
    QString result;
    try {
        result = run(Brain::instance().getThreatProtectionEnabled()) ? u"true"_s : u"false"_s;
    } catch (const PostgrestException& failure) {
        result = QString::fromUtf8(failure.what());
    }
    QCOMPARE(result, answer);
    // Asks for one column and only the signed-in user's row; the id comes from the session.
    QCOMPARE(m_server->requestsTo("/rest/v1/profiles").value(0).target,
             "/rest/v1/profiles?select=threat_protection_enabled&id=eq." + userId.toUtf8());
}

// Without a session the read falls back to true while the write throws 401 no_session, and neither
// sends a request.
void TestBrainConventions::threatProtectionWrite() {
    run(Brain::instance().signOut());
    // Removes any logout request, which would otherwise break the check that nothing was sent.
    m_server->clearRequests();
    QVERIFY(run(Brain::instance().getThreatProtectionEnabled()));
    QCOMPARE(failureOf(Brain::instance().setThreatProtection(false)), u"BrainException(401: no_session)"_s);
    QVERIFY(m_server->requests().isEmpty());

    signInScripted();
    // A 204 counts as success here, in keeping with the return=minimal header, which asks for no
    // row back.
    m_server->script("PATCH", "/rest/v1/profiles", Reply{204, {}, {}, {}, false, false, false});
    QCOMPARE(failureOf(Brain::instance().setThreatProtection(false)), QString());
    const auto patch = m_server->requestsTo("/rest/v1/profiles").value(0);
    QCOMPARE(patch.target, "/rest/v1/profiles?id=eq." + userId.toUtf8());
    QCOMPARE(patch.body, R"({"threat_protection_enabled":false})");
    QCOMPARE(patch.header("Prefer"), "return=minimal");
    QCOMPARE(patch.header("Content-Type"), "application/json");
}

// The row is compared byte for byte, including the key order, which a QJsonObject would not keep
// because it sorts its keys. Fields without a value are left out instead of sent as null: user_id
// when signed out, detail when none is given.
void TestBrainConventions::logErrorRows() {
    m_server->script("POST", "/rest/v1/client_errors", Reply{201, {}, {}, {}, false, false, false});
    run(Brain::instance().signOut());
    m_server->clearRequests();
    Brain::instance().logError(u"connect"_s, u"brain_404"_s, u"unknown_country"_s);
    // logError returns before the request is made, so the check polls the event loop until the row
    // arrives.
    QTRY_COMPARE(m_server->requestsTo("/rest/v1/client_errors").size(), 1);
    QCOMPARE(
        m_server->requestsTo("/rest/v1/client_errors").value(0).body,
        R"({"platform":"linux","app_version":"1.0.0+1","area":"connect","message":"brain_404","detail":"unknown_country"})");
    QCOMPARE(m_server->requestsTo("/rest/v1/client_errors").value(0).header("Prefer"), "return=minimal");

    signInScripted();
    m_server->clearRequests();
    Brain::instance().logError(u"auth"_s, u"requestEmailOtp failed"_s);
    QTRY_COMPARE(m_server->requestsTo("/rest/v1/client_errors").size(), 1);
    QCOMPARE(
        m_server->requestsTo("/rest/v1/client_errors").value(0).body,
        R"({"user_id":")" + userId.toUtf8() +
            R"(","platform":"linux","app_version":"1.0.0+1","area":"auth","message":"requestEmailOtp failed"})");
}

// Logging an error must not cause one: neither a dropped connection nor a 500 may block the caller
// or escape.
void TestBrainConventions::logErrorNetworkDown() {
    Reply dropped;
    dropped.drop = true;
    m_server->script("POST", "/rest/v1/client_errors", dropped);
    QElapsedTimer timer;
    timer.start();
    Brain::instance().logError(u"connect"_s, u"unexpected"_s, u"boom"_s);
    QVERIFY(timer.elapsed() < 1000); // the caller never waits
    QTRY_VERIFY(!m_server->requestsTo("/rest/v1/client_errors").isEmpty());
    QTest::qWait(200); // the failed insert settles without anything escaping to the event loop
    // Counted after the first failure has settled, so the next check sees only what the second
    // call adds.
    const qsizetype before = m_server->requestsTo("/rest/v1/client_errors").size();
    m_server->script("POST", "/rest/v1/client_errors", ScriptedServer::json(500, R"({"message":"down"})"));
    Brain::instance().logError(u"connect"_s, u"unexpected"_s);
    QTRY_COMPARE(m_server->requestsTo("/rest/v1/client_errors").size(), before + 1);
    // Gives the refused insert time to finish while the event loop runs, so an escaping exception
    // would show up inside this test.
    QTest::qWait(100);
}

void TestBrainConventions::publicObjects() {
    // The length is given because the data starts with a zero byte; taken as a C string it would
    // be empty. Two control bytes and four letters make 6.
    Reply object = ScriptedServer::text(200, QByteArray("\x00\x01PLMB", 6), "application/octet-stream");
    m_server->script("GET", "/storage/v1/object/public/malware-db/filter.bin", object);
    // The query is part of the path argument and must reach the server unchanged, not escaped into
    // the object's name.
    QCOMPARE(run(Brain::instance().getPublicObject(u"malware-db/filter.bin?_=17"_s, std::chrono::seconds(5))),
             QByteArray("\x00\x01PLMB", 6));
    QCOMPARE(m_server->requestsTo("/storage/v1/object/public/malware-db/filter.bin").value(0).target,
             "/storage/v1/object/public/malware-db/filter.bin?_=17");
    // The HTTP status is 400 while the body says "404"; the exception reports the HTTP status.
    m_server->script(
        "GET", "/storage/v1/object/public/malware-db/latest.json",
        ScriptedServer::json(
            400,
            R"({"statusCode":"404","code":"NoSuchKey","error":"not_found","message":"Object not found"})"));
    QCOMPARE(
        failureOf(Brain::instance().getPublicObject(u"malware-db/latest.json"_s, std::chrono::seconds(5))),
        u"StorageException(message: Object not found, statusCode: 400)"_s);
    // The server takes the request but holds back the answer, so only the caller's 300 ms limit
    // can end the wait. Running out of time gives the same text as a failed connection.
    Reply stalled;
    stalled.stall = true;
    m_server->script("GET", "/storage/v1/object/public/malware-db/indicators.json", stalled);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(failureOf(Brain::instance().getPublicObject(u"malware-db/indicators.json"_s,
                                                         std::chrono::milliseconds(300))),
             u"StorageException(message: connection failed, statusCode: 0)"_s);
    // Far above the 300 ms limit to allow for slow machines, yet low enough to show that the wait
    // was cut short.
    QVERIFY(timer.elapsed() < 5000);
}

// Runs with a QCoreApplication, which gives the network code its event loop without needing a
// display.
QTEST_GUILESS_MAIN(TestBrainConventions)
#include "tst_brain_conventions.moc"
