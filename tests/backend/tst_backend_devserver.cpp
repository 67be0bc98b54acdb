// The backend client against the local backend over real HTTP: sessions, codes, refresh, storage, ownership.
#include "backend/auth_exception.h"
#include "backend/backend_client.h"
#include "backend/brain.h"
#include "dev_server.h"
#include "platform/app_identity.h"
#include "platform/app_settings.h"
#include "support/wait_task.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;
using test_support::waitTask;

namespace {

// The two accounts that initTestCase() creates beside the server's demo user. Tests share them, so
// what one test does to an account on the server is still there for the next.
const QString bobEmail = u"bob@example.com"_s;
const QString bobPassword = u"bob-password-4711"_s;
const QString carolEmail = u"carol@example.com"_s;
const QString carolPassword = u"carol-password-0815"_s;

// Runs a task to its end and returns the text of its exception, or an empty string when it
// succeeds. Tests therefore compare with an empty string to state that a call must work, and with
// a full text to pin down the message, status and code together.
template <typename Task> QString failureOf(Task&& task) {
    try {
        waitTask(std::forward<Task>(task));
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    }
    return {};
}

// A Qt message handler is a plain function with no user data, so the target list and the handler
// to pass messages on to have to be globals. A null list means that nothing is being captured.
QStringList* capturedLog = nullptr;
QtMessageHandler previousHandler = nullptr;

void captureMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // The category goes in front of the text, so that the search for secrets covers both.
    if (capturedLog) capturedLog->append(QString::fromLatin1(context.category) + u' ' + message);
    previousHandler(type, context, message);
}

} // namespace

// All tests talk to one server, started once, while each test builds its own clients. Qt Test runs
// the slots in the order they are declared, and that order matters: deleteAccount() removes carol,
// so tests that sign in as her have to stand before it.
class TestBackendDevserver : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void passwordSignIn();
    void codeFlow();
    void refreshRotatesAndRefusesReuse();
    void autoRefresh();
    void recoveryAtStartup();
    void restoreFromKeychain();
    void restoreFromFile();
    void memoryStoreLoadsRepeatedly();
    void signOutGlobalThenLocal();
    void ownership();
    void deleteAccount();
    void nothingSecretIsLogged();

private:
    // Without an argument the session lives in memory only, so a new client starts signed out. A
    // test passes a store of its own to play a restart or to plant a chosen session.
    std::unique_ptr<BackendClient>
    client(std::unique_ptr<SessionStore> store = std::make_unique<MemorySessionStore>());
    QString latestCode(const QString& email) const;

    // Declared before the server, so it is destroyed after it and the data directory outlives the
    // server that uses it.
    QTemporaryDir m_data;
    std::unique_ptr<devserver::DevServer> m_server;
};

void TestBackendDevserver::initTestCase() {
    AppIdentity::apply();
    devserver::DevServerConfig config;
    // Port 0 lets the system choose a free port, so the address can be asked for only after
    // start().
    config.port = 0;
    config.dataDir = m_data.path();
    config.users = {{bobEmail, bobPassword}, {carolEmail, carolPassword}};
    // The value is in seconds; passwordSignIn() and recoveryAtStartup() check the time left
    // against it, so their limits of 40 and 45 have to change with it.
    config.tokenLifetime = 45; // inside the first auto-refresh tick's reach
    m_server = std::make_unique<devserver::DevServer>(config);
    m_server->start();
    // client() passes address and key by hand. These process-wide overrides are for code that is
    // handed neither, such as Brain in deleteAccount().
    AppSettings::instance().setBackendOverride(m_server->baseUrl());
    AppSettings::instance().setAnonKeyOverride(m_server->anonKey());
}

std::unique_ptr<BackendClient> TestBackendDevserver::client(std::unique_ptr<SessionStore> store) {
    BackendClientOptions options;
    options.baseUrl = m_server->baseUrl();
    options.anonKey = m_server->anonKey();
    options.sessionStore = std::move(store);
    auto backend = std::make_unique<BackendClient>(std::move(options));
    // Waits until the stored session, if there is one, has been restored, so callers can check
    // currentSession() and latestEvent() at once.
    waitTask(backend->auth().initialize());
    return backend;
}

// Reads the mailbox as one JSON object per line and keeps the last code sent to the address, so a
// newer mail wins over an older one. The result is empty when the file cannot be opened or no line
// matches; a blank line parses to an empty object and is passed over.
QString TestBackendDevserver::latestCode(const QString& email) const {
    QFile mailbox(m_server->mailboxPath());
    if (!mailbox.open(QIODevice::ReadOnly)) return {};
    QString code;
    for (const QByteArray& line : mailbox.readAll().split('\n')) {
        const QJsonObject message = QJsonDocument::fromJson(line).object();
        if (message.value(u"to"_s).toString() == email.toLower()) code = message.value(u"code"_s).toString();
    }
    return code;
}

void TestBackendDevserver::passwordSignIn() {
    auto backend = client();
    // The initial event is sent even when there is no session to restore.
    QCOMPARE(backend->auth().latestEvent(), std::optional(AuthChangeEvent::initialSession));
    QVERIFY(!backend->auth().currentSession());
    QCOMPARE(
        failureOf(backend->auth().signInWithPassword(m_server->demoEmail(), u"wrong"_s)),
        u"AuthException(message: Invalid login credentials, statusCode: 400, code: invalid_credentials)"_s);

    const Session session =
        waitTask(backend->auth().signInWithPassword(m_server->demoEmail(), m_server->demoPassword()));
    QCOMPARE(backend->auth().latestEvent(), std::optional(AuthChangeEvent::signedIn));
    // An unknown user turns into "?", which makes the comparison fail with a readable value.
    QCOMPARE(session.user.id, m_server->userIdFor(m_server->demoEmail()).value_or(u"?"_s));
    QCOMPARE(session.user.email, std::optional(m_server->demoEmail()));
    // The lifetime is 45 seconds; the lower limit leaves up to five seconds for the round trip.
    QVERIFY(session.secondsLeft() > 40 && session.secondsLeft() <= 45);
    const User user = waitTask(backend->auth().getUser());
    QCOMPARE(user.id, session.user.id);
}

void TestBackendDevserver::codeFlow() {
    auto backend = client();
    // An address without an account is refused; asking for a code does not create one.
    QCOMPARE(failureOf(backend->auth().signInWithOtp(u"nobody@example.com"_s)),
             u"AuthException(message: Signups not allowed for otp, statusCode: 422, code: otp_disabled)"_s);
    waitTask(backend->auth().signInWithOtp(bobEmail));
    const QString code = latestCode(bobEmail);
    QCOMPARE(code.size(), 6);
    // A second request straight after the first hits the send limit. It must not replace the code
    // already mailed, since that code is used below.
    QVERIFY(failureOf(backend->auth().signInWithOtp(bobEmail))
                .contains(u"statusCode: 429, code: over_email_send_rate_limit"_s));
    // Makes sure the wrong code really is wrong: if the server happened to send 000000, 111111 is
    // tried instead.
    const QString wrong = code == u"000000"_s ? u"111111"_s : u"000000"_s;
    QCOMPARE(
        failureOf(backend->auth().verifyOtp(bobEmail, wrong)),
        u"AuthException(message: Token has expired or is invalid, statusCode: 403, code: otp_expired)"_s);
    // The right code still works after one wrong attempt.
    const Session session = waitTask(backend->auth().verifyOtp(bobEmail, code));
    QCOMPARE(session.user.email, std::optional(bobEmail));
    QCOMPARE(backend->auth().latestEvent(), std::optional(AuthChangeEvent::signedIn));
}

void TestBackendDevserver::refreshRotatesAndRefusesReuse() {
    auto backend = client();
    const Session first = waitTask(backend->auth().signInWithPassword(bobEmail, bobPassword));
    const Session second = waitTask(backend->auth().refreshSession());
    QVERIFY(second.refreshToken != first.refreshToken);
    QCOMPARE(backend->auth().latestEvent(), std::optional(AuthChangeEvent::tokenRefreshed));
    QCOMPARE(backend->auth().currentSession()->refreshToken, second.refreshToken);

    // A second client holding the used refresh token is refused and signed out.
    auto stale = std::make_unique<MemorySessionStore>();
    // Plants the first session, whose refresh token was used up by the refresh above, in the form
    // a client would have saved.
    waitTask(stale->save(QJsonDocument(first.toJson()).toJson()));
    auto other = client(std::move(stale));
    // Restoring the planted session succeeds; the refusal comes only when the client tries to
    // refresh it.
    QVERIFY(other->auth().currentSession());
    // Stops at the common start of the code, so any code beginning with refresh_token_ passes.
    QVERIFY(failureOf(other->auth().refreshSession()).contains(u"statusCode: 400, code: refresh_token_"_s));
    QVERIFY(!other->auth().currentSession());
    QCOMPARE(other->auth().latestEvent(), std::optional(AuthChangeEvent::signedOut));
    // The store must be emptied too, or the refused session would come back at the next start.
    QVERIFY(!waitTask(other->auth().store().load()));
}

void TestBackendDevserver::autoRefresh() {
    auto backend = client();
    waitTask(backend->auth().signInWithPassword(bobEmail, bobPassword));
    const QString before = backend->auth().currentSession()->accessToken;
    // Nothing here asks for a refresh. The wait keeps the event loop running, so the client's own
    // timer can fire and replace the token within 15 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(backend->auth().latestEvent(), std::optional(AuthChangeEvent::tokenRefreshed),
                              15000);
    QVERIFY(backend->auth().currentSession()->accessToken != before);
}

void TestBackendDevserver::recoveryAtStartup() {
    auto backend = client();
    Session expired = waitTask(backend->auth().signInWithPassword(bobEmail, bobPassword));
    // Only the local copy is changed to have expired five seconds ago. Its refresh token has not
    // been used yet, so the server still accepts it once.
    expired.expiresAt = QDateTime::currentSecsSinceEpoch() - 5;
    auto store = std::make_unique<MemorySessionStore>();
    waitTask(store->save(QJsonDocument(expired.toJson()).toJson()));
    // The stored session is there when initialize completes; its refresh follows.
    auto restored = client(std::move(store));
    QVERIFY(restored->auth().currentSession());
    // Has to be checked before the event loop runs again, because the refresh that follows
    // replaces this event with tokenRefreshed.
    QCOMPARE(restored->auth().latestEvent(), std::optional(AuthChangeEvent::initialSession));
    QTRY_COMPARE(restored->auth().latestEvent(), std::optional(AuthChangeEvent::tokenRefreshed));
    QVERIFY(restored->auth().currentSession()->secondsLeft() > 40);

    // The same refresh token again is refused: the restored session is removed.
    auto reused = std::make_unique<MemorySessionStore>();
    // The restored client has used up this refresh token by now, so planting it again must lead to
    // a refusal.
    waitTask(reused->save(QJsonDocument(expired.toJson()).toJson()));
    auto refused = client(std::move(reused));
    QTRY_COMPARE(refused->auth().latestEvent(), std::optional(AuthChangeEvent::signedOut));
    QVERIFY(!refused->auth().currentSession());
}

void TestBackendDevserver::restoreFromKeychain() {
    // A random key keeps the test away from a real stored session and from entries left by other
    // runs.
    const QString key = u"test-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString service = QString::fromLatin1(AppIdentity::identifier);
    auto first = client(std::make_unique<KeychainSessionStore>(service, key));
    // The kind is asked after initialize() has run, when it tells whether the credential store
    // could be reached. If not, the test is skipped, not failed.
    if (first->auth().store().kind() != u"keychain"_s)
        QSKIP("no credential store reachable; scripts/test runs this inside a D-Bus session with "
              "gnome-keyring");
    const Session session = waitTask(first->auth().signInWithPassword(carolEmail, carolPassword));
    // Asked again after sign-in, to show that saving the session did not move the store to another
    // kind.
    QCOMPARE(first->auth().store().kind(), u"keychain"_s);

    // The same service and key stand for a restart of the app.
    auto second = client(std::make_unique<KeychainSessionStore>(service, key));
    QVERIFY(second->auth().currentSession());
    QCOMPARE(second->auth().currentSession()->user.id, session.user.id);
    QCOMPARE(second->auth().latestEvent(), std::optional(AuthChangeEvent::initialSession));
    // Also clears the entry this test made; the third client proves that it is gone.
    waitTask(second->auth().signOut(SignOutScope::local));
    auto third = client(std::make_unique<KeychainSessionStore>(service, key));
    QVERIFY(!third->auth().currentSession());
}

void TestBackendDevserver::restoreFromFile() {
    QTemporaryDir folder;
    // The folder "private" does not exist yet, so the store has to create it when it saves.
    const QString path = folder.filePath(u"private/session.json"_s);
    auto first = client(std::make_unique<FileSessionStore>(path));
    const Session session = waitTask(first->auth().signInWithPassword(carolEmail, carolPassword));
    const QFileDevice::Permissions permissions = QFileInfo(path).permissions();
    QVERIFY(permissions.testFlags(QFile::ReadOwner | QFile::WriteOwner));
    // The bits that must be clear, which leaves reading and writing for the owner. A mask is used
    // instead of comparing the whole value, because Qt also reports flags for the current user
    // beside those for the owner.
    const QFileDevice::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther |
                                            QFile::ExeOwner;
    QCOMPARE(permissions & others, QFileDevice::Permissions());
    auto second = client(std::make_unique<FileSessionStore>(path));
    QCOMPARE(second->auth().currentSession()->refreshToken, session.refreshToken);
    waitTask(second->auth().signOut(SignOutScope::local));
    // Signing out deletes the file instead of leaving an empty one behind.
    QVERIFY(!QFile::exists(path));
}

// Loading must not use up the stored bytes: a load that moved them out would pass the first
// comparison and fail the second.
void TestBackendDevserver::memoryStoreLoadsRepeatedly() {
    MemorySessionStore store;
    waitTask(store.save("stored"_ba));
    QCOMPARE(waitTask(store.load()), std::optional("stored"_ba));
    QCOMPARE(waitTask(store.load()), std::optional("stored"_ba));
}

void TestBackendDevserver::signOutGlobalThenLocal() {
    auto a = client();
    auto b = client();
    waitTask(a->auth().signInWithPassword(bobEmail, bobPassword));
    waitTask(b->auth().signInWithPassword(bobEmail, bobPassword));
    // Client b is not told about this; it finds out when its refresh is refused, and then drops
    // its own session.
    waitTask(a->auth().signOut(SignOutScope::global));
    QVERIFY(!a->auth().currentSession());
    QCOMPARE(a->auth().latestEvent(), std::optional(AuthChangeEvent::signedOut));
    // Every session of the user ended: the other device's refresh is refused.
    QVERIFY(!failureOf(b->auth().refreshSession()).isEmpty());
    QVERIFY(!b->auth().currentSession());

    auto c = client();
    auto d = client();
    const Session cSession = waitTask(c->auth().signInWithPassword(bobEmail, bobPassword));
    waitTask(d->auth().signInWithPassword(bobEmail, bobPassword));
    waitTask(c->auth().signOut(SignOutScope::local));
    // An empty text means success: a local sign-out of c leaves the same user's session on d
    // working.
    QCOMPARE(failureOf(d->auth().refreshSession()), QString());
    // Signing out cleared c itself, so the copy taken before goes into a new client to show that
    // the server ended that session too.
    auto stale = std::make_unique<MemorySessionStore>();
    waitTask(stale->save(QJsonDocument(cSession.toJson()).toJson()));
    auto e = client(std::move(stale));
    QVERIFY(!failureOf(e->auth().refreshSession()).isEmpty());
}

// Two signed-in users address the same row by its id. The filter only names the row; whether it
// can be seen or changed depends on who is signed in.
void TestBackendDevserver::ownership() {
    auto demo = client();
    auto bob = client();
    const QString demoId =
        waitTask(demo->auth().signInWithPassword(m_server->demoEmail(), m_server->demoPassword())).user.id;
    const QString bobId = waitTask(bob->auth().signInWithPassword(bobEmail, bobPassword)).user.id;
    const QString column = u"threat_protection_enabled"_s;
    const EqFilters demoRow{{u"id"_s, demoId}};
    const EqFilters bobRow{{u"id"_s, bobId}};

    // Set to true first, so that a change to false by the other user would show.
    waitTask(demo->tables().update(u"profiles"_s, QJsonObject{{column, true}}, demoRow));
    QCOMPARE(waitTask(demo->tables().selectMaybeSingle(u"profiles"_s, column, demoRow))->value(column),
             QJsonValue(true));
    // Another user sees no row and changes nothing.
    QCOMPARE(waitTask(bob->tables().selectMaybeSingle(u"profiles"_s, column, demoRow)), std::nullopt);
    // The refused update raises nothing, so only reading the row again as its owner can show that
    // it had no effect.
    waitTask(bob->tables().update(u"profiles"_s, QJsonObject{{column, false}}, demoRow));
    QCOMPARE(waitTask(demo->tables().selectMaybeSingle(u"profiles"_s, column, demoRow))->value(column),
             QJsonValue(true));
    // Bob can change his own row, which shows that the results above depend on ownership and not
    // on a missing right to write.
    waitTask(bob->tables().update(u"profiles"_s, QJsonObject{{column, false}}, bobRow));
    QCOMPARE(waitTask(bob->tables().selectMaybeSingle(u"profiles"_s, column, bobRow))->value(column),
             QJsonValue(false));
}

void TestBackendDevserver::deleteAccount() {
    Brain& brain = Brain::instance();
    waitTask(brain.initialize());
    waitTask(brain.signIn(carolEmail, carolPassword));
    // The setting is on for an account that has not changed it; no earlier test touches carol's
    // row.
    QVERIFY(waitTask(brain.getThreatProtectionEnabled()));
    waitTask(brain.setThreatProtection(false));
    QVERIFY(!waitTask(brain.getThreatProtectionEnabled()));
    waitTask(brain.deleteAccount());
    QVERIFY(!brain.currentSession());
    // A deleted account gives the same answer as a wrong password.
    QCOMPARE(
        failureOf(brain.signIn(carolEmail, carolPassword)),
        u"AuthException(message: Invalid login credentials, statusCode: 400, code: invalid_credentials)"_s);
    QCOMPARE(m_server->userIdFor(carolEmail), std::nullopt);
}

void TestBackendDevserver::nothingSecretIsLogged() {
    QStringList log;
    // The list is set before the handler goes in, so the first message is already kept.
    capturedLog = &log;
    // Turns on debug output for all categories, so messages that are normally silent are searched
    // as well.
    QLoggingCategory::setFilterRules(u"*.debug=true"_s);
    previousHandler = qInstallMessageHandler(captureMessage);
    auto backend = client();
    const Session session =
        waitTask(backend->auth().signInWithPassword(m_server->demoEmail(), m_server->demoPassword()));
    waitTask(backend->auth().refreshSession());
    // Refreshing replaces both tokens, so the old and the new pair are kept for the search.
    const Session refreshed = *backend->auth().currentSession();
    // No earlier test asks for a code for the demo user, so the send limit met in codeFlow() does
    // not apply.
    waitTask(backend->auth().signInWithOtp(m_server->demoEmail()));
    const QString code = latestCode(m_server->demoEmail());
    waitTask(backend->auth().verifyOtp(m_server->demoEmail(), code));
    // The handler is put back before the checks below, since a failing check leaves the function
    // and the global would then point to a list that is gone.
    qInstallMessageHandler(previousHandler);
    QLoggingCategory::setFilterRules(QString());
    capturedLog = nullptr;

    QVERIFY(log.join(u'\n').contains(u"auth event signedIn"_s)); // the capture saw the client's log
    const QStringList secrets{m_server->demoPassword(), session.accessToken,    session.refreshToken,
                              refreshed.accessToken,    refreshed.refreshToken, code};
    for (const QString& line : log)
        for (const QString& secret : secrets)
            QVERIFY2(!line.contains(secret), qPrintable(u"secret in: "_s + line.left(80)));
}

QTEST_GUILESS_MAIN(TestBackendDevserver)
#include "tst_backend_devserver.moc"
