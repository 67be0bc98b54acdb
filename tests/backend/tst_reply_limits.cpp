// Every backend client's reply is bounded: a body up to the cap is read, one byte more fails with the
// client's own "reply too large", and an exchange that runs past the time limit fails as a lost one,
// however steadily it trickles. Hostile answers (endless bodies and headers) run under a hard
// address-space limit and may raise this process's peak memory by less than 64 MiB.
#include "backend/backend_client.h"
#include "backend/session_store.h"
#include "support/hostile_server.h"
#include "support/peak_memory.h"
#include "support/wait_task.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;
using Answer = HostileServer::Answer;
using Kind = HostileServer::Answer::Kind;

namespace {

constexpr qint64 cap = BackendHttp::defaultMaxReplyBytes;

// A JSON text of exactly size bytes: prefix, a run of padding, suffix.
QByteArray padded(const QByteArray& prefix, const QByteArray& suffix, qint64 size) {
    return prefix + QByteArray(size - prefix.size() - suffix.size(), 'x') + suffix;
}

QByteArray sessionPrefix() {
    return QJsonDocument(
               QJsonObject{{u"access_token"_s, u"a"_s},
                           {u"refresh_token"_s, u"r"_s},
                           {u"expires_in"_s, 3600},
                           {u"user"_s, QJsonObject{{u"id"_s, u"6a1f0c52-8b5e-4a55-9e0e-0c1d2e3f4a5b"_s}}}})
               .toJson(QJsonDocument::Compact)
               .chopped(1) +
           ",\"pad\":\"";
}

// Runs the task and returns the text form of what it threw (empty when it succeeded).
template <typename Task> QString failureOf(Task&& task) {
    try {
        test_support::waitTask(std::forward<Task>(task), std::chrono::seconds(60));
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    }
    return {};
}

} // namespace

class TestReplyLimits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void atAndOverTheCap_data();
    void atAndOverTheCap();
    void overTheTimeLimit_data();
    void overTheTimeLimit();
    void hostileAnswers_data();
    void hostileAnswers();
    void nextRequestAfterAHeaderBlockCut();

private:
    QString call(const QString& client);
    HostileServer m_server;
    std::unique_ptr<BackendClient> m_client;
};

void TestReplyLimits::initTestCase() {
    QVERIFY(test_support::limitAddressSpace(3ll * 1024 * 1024 * 1024));
    BackendClientOptions options;
    options.baseUrl = m_server.baseUrl();
    options.anonKey = u"anon"_s;
    options.sessionStore = std::make_unique<MemorySessionStore>();
    m_client = std::make_unique<BackendClient>(std::move(options));
    QCOMPARE(m_client->http().maxReplyBytes(), 8 * 1024 * 1024);
    // The first exchange sets up the network stack; peaks are measured after it.
    m_server.on("/functions/v1/warm-up", HostileServer::whole(200, "{}"));
    QCOMPARE(failureOf(m_client->functions().invoke(u"warm-up"_s, {})), QString());
}

QString TestReplyLimits::call(const QString& client) {
    if (client == u"function") return failureOf(m_client->functions().invoke(u"scan-url"_s, {}));
    if (client == u"table")
        return failureOf(m_client->tables().selectMaybeSingle(u"profiles"_s, u"id"_s, {{u"id"_s, u"1"_s}}));
    if (client == u"auth") return failureOf(m_client->auth().signInWithPassword(u"a@b.test"_s, u"pw"_s));
    return failureOf(
        m_client->storage().getPublicObject(u"malware-db/latest.json"_s, m_client->http().timeLimit()));
}

void TestReplyLimits::atAndOverTheCap_data() {
    QTest::addColumn<QString>("client");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<QByteArray>("suffix");
    QTest::addColumn<QString>("tooLarge");
    QTest::newRow("function") << u"function"_s << QByteArray("/functions/v1/scan-url")
                              << QByteArray("{\"pad\":\"") << QByteArray(R"("})")
                              << u"FunctionException(status: 0, details: reply too large, reasonPhrase: )"_s;
    QTest::newRow("table") << u"table"_s << QByteArray("/rest/v1/profiles") << QByteArray("[{\"id\":\"")
                           << QByteArray(R"("}])")
                           << u"PostgrestException(message: reply too large, code: , details: , hint: )"_s;
    QTest::newRow("auth") << u"auth"_s << QByteArray("/auth/v1/token") << sessionPrefix()
                          << QByteArray(R"("})")
                          << u"AuthRetryableFetchException(message: reply too large, statusCode: 0)"_s;
    QTest::newRow("storage") << u"storage"_s << QByteArray("/storage/v1/object/public/malware-db/latest.json")
                             << QByteArray() << QByteArray()
                             << u"StorageException(message: reply too large, statusCode: 0)"_s;
}

void TestReplyLimits::atAndOverTheCap() {
    QFETCH(QString, client);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, prefix);
    QFETCH(QByteArray, suffix);
    QFETCH(QString, tooLarge);
    m_server.on(path, HostileServer::whole(200, padded(prefix, suffix, cap)));
    QCOMPARE(call(client), QString());
    m_server.on(path, HostileServer::whole(200, padded(prefix, suffix, cap + 1)));
    QCOMPARE(call(client), tooLarge);
    // An error reply is bounded the same way.
    m_server.on(path, HostileServer::whole(500, padded(prefix, suffix, cap + 1)));
    QCOMPARE(call(client), tooLarge);
}

void TestReplyLimits::overTheTimeLimit_data() {
    QTest::addColumn<QString>("client");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("lost");
    QTest::newRow("function")
        << u"function"_s << QByteArray("/functions/v1/scan-url")
        << u"FunctionException(status: 0, details: connection failed, reasonPhrase: )"_s;
    QTest::newRow("table") << u"table"_s << QByteArray("/rest/v1/profiles")
                           << u"PostgrestException(message: connection failed, code: , details: , hint: )"_s;
    QTest::newRow("auth") << u"auth"_s << QByteArray("/auth/v1/token")
                          << u"AuthRetryableFetchException(message: connection failed, statusCode: 0)"_s;
}

void TestReplyLimits::overTheTimeLimit() {
    QFETCH(QString, client);
    QFETCH(QByteArray, path);
    QFETCH(QString, lost);
    m_client->http().setTimeLimit(std::chrono::seconds(1));
    // A byte every 50 ms: never idle for long, far from the cap, and done only after a minute.
    m_server.on(path, HostileServer::drip(QByteArray(1200, ' ') + "[]", 1200, 50));
    QCOMPARE(call(client), lost);
    m_client->http().setTimeLimit(BackendHttp::defaultTimeout);
}

void TestReplyLimits::hostileAnswers_data() {
    QTest::addColumn<QString>("client");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("error");
    const struct {
        const char* name;
        Answer answer;
        const char* error;
    } answers[] = {
        {"endless body", HostileServer::endless("{\"pad\":\""), "reply too large"},
        {"endless body, huge length", HostileServer::endless({}, "application/json", 1ll << 40),
         "reply too large"},
        {"endless body, wrong type", HostileServer::endless("<html>", "text/html"), "reply too large"},
    };
    const struct {
        const char* client;
        QByteArray path;
    } clients[] = {{"function", "/functions/v1/scan-url"},
                   {"table", "/rest/v1/profiles"},
                   {"auth", "/auth/v1/token"},
                   {"storage", "/storage/v1/object/public/malware-db/latest.json"}};
    for (const auto& c : clients)
        for (const auto& a : answers)
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(c.client, a.name)))
                << QString::fromLatin1(c.client) << c.path << a.answer << QString::fromLatin1(a.error);
}

void TestReplyLimits::hostileAnswers() {
    QFETCH(QString, client);
    QFETCH(QByteArray, path);
    QFETCH(Answer, answer);
    QFETCH(QString, error);
    m_client->http().setTimeLimit(std::chrono::seconds(3));
    m_server.on(path, answer);
    QVERIFY(test_support::resetPeakMemory());
    const qint64 before = test_support::peakMemoryKiB();
    const QString failure = call(client);
    const qint64 growth = test_support::peakMemoryKiB() - before;
    m_client->http().setTimeLimit(BackendHttp::defaultTimeout);
    QVERIFY2(failure.contains(u"message: "_s + error) || failure.contains(u"details: "_s + error),
             qPrintable(failure));
    qInfo("peak memory grew by %lld KiB", growth);
    // The client hangs up: nothing goes on reading in the background.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.openConnections(), 0, 5000);
    QVERIFY2(growth < 64 * 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(growth)));
}

// A header block that never ends holds the network thread that reads it (that thread reads on while
// bytes keep coming and never sees the abort); the time limit cuts the request all the same, and the
// next request gets a fresh thread instead of queueing behind the held one.
void TestReplyLimits::nextRequestAfterAHeaderBlockCut() {
    auto server = std::make_unique<HostileServer>();
    BackendClientOptions options;
    options.baseUrl = server->baseUrl();
    options.anonKey = u"anon"_s;
    options.sessionStore = std::make_unique<MemorySessionStore>();
    BackendClient client(std::move(options));
    client.http().setTimeLimit(std::chrono::seconds(2));
    server->on("/functions/v1/scan-url", HostileServer::of(Kind::hugeHeader));
    QCOMPARE(failureOf(client.functions().invoke(u"scan-url"_s, {})),
             u"FunctionException(status: 0, details: connection failed, reasonPhrase: )"_s);
    server->on("/functions/v1/scan-url", HostileServer::whole(200, R"({"verdict":"clean"})"));
    QCOMPARE(failureOf(client.functions().invoke(u"scan-url"_s, {})), QString());
    // Closing the endless connection lets the held thread go.
    server.reset();
}

QTEST_GUILESS_MAIN(TestReplyLimits)
#include "tst_reply_limits.moc"
