// The devserver's tables and functions: row ownership, PostgREST errors, the monitor, deletion.
#include "http_probe.h"
#include "support/devserver_fixture.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString bob = QStringLiteral("bob@pelmora.test");
const QString bobPassword = QStringLiteral("bob-password-1");

// Splits the SHA-1 of a password, 40 upper-case hex digits, into the 5 and 35 digits that
// dwm-check-password takes. "password" hashes to 5BAA61E4C9B9..., so its prefix is 5BAA6 and its
// suffix starts with 1E4C9B9.
std::pair<QString, QString> digestParts(const QString& password) {
    const QString hex = QString::fromLatin1(
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1).toHex().toUpper());
    return {hex.left(5), hex.mid(5)};
}

} // namespace

// Most tests share one server with two accounts, demo and bob, and Qt runs them in the order they
// are declared. What a test changes there stays for the next, so the profile test puts its value
// back, and tests that need another configuration or delete an account start a server of their
// own.
class TestDevServerData : public QObject {
    Q_OBJECT

private slots:
    // The server has to run before the probe can take its address and key, and both are needed for
    // the sign-ins. The first sign-in also creates the profile rows that later tests read.
    void initTestCase() {
        m_fixture = std::make_unique<DevServerFixture>(
            DevServerFixture::Options{{{bob, bobPassword}}, 3600, 60, false});
        m_probe = std::make_unique<HttpProbe>(m_fixture->baseUrl(), m_fixture->anonKey());
        m_demo = m_probe->signIn(m_fixture->demoEmail(), m_fixture->demoPassword())
                     .value("access_token")
                     .toString();
        m_bob = m_probe->signIn(bob, bobPassword).value("access_token").toString();
        m_demoId = *m_fixture->userIdFor(m_fixture->demoEmail());
        m_bobId = *m_fixture->userIdFor(bob);
    }
    void cleanupTestCase() {
        // The probe talks to the server in the fixture, so it goes first.
        m_probe.reset();
        m_fixture.reset();
    }

    // An address kept from a run with another pool is replaced, or the tunnel would carry nothing.
    void vpnAddressFollowsThePool() {
        // Declared outside the lambda so that the folder outlives each of the three servers
        // started on it.
        const QTemporaryDir data;
        // Starts a server on the kept folder, asks for a config and stops the server on return, so
        // each further call acts as a restart with the data of the one before.
        const auto addressIn = [&](const QString& pool) {
            DevServerFixture server(DevServerFixture::Options{{}, 3600, 60, false}, data.path(), pool);
            const HttpProbe probe(server.baseUrl(), server.anonKey());
            const QString token =
                probe.signIn(server.demoEmail(), server.demoPassword()).value("access_token").toString();
            const ProbeReply reply = probe.send("POST", QStringLiteral("/functions/v1/get-vpn-config"),
                                                R"({"country_code":"DE"})", token);
            const QString config = reply.object().value("wg_quick_config").toString();
            const qsizetype at = config.indexOf(QStringLiteral("Address = "));
            return config.mid(at + 10, config.indexOf(QLatin1Char('\n'), at) - at - 10);
        };
        QCOMPARE(addressIn(QStringLiteral("10.50.0.0/24")), QStringLiteral("10.50.0.2/32"));
        // The same pool again has to give the same address, not the next one in the pool. Only the
        // third call, with another pool, may change it.
        QCOMPARE(addressIn(QStringLiteral("10.50.0.0/24")), QStringLiteral("10.50.0.2/32"));
        QCOMPARE(addressIn(QStringLiteral("10.60.7.0/24")), QStringLiteral("10.60.7.2/32"));
    }

    void profileRowsBelongToTheirUser() {
        // Selects one column, so the whole answer can be compared with one exact row.
        const QString demoRow =
            QStringLiteral("/rest/v1/profiles?select=threat_protection_enabled&id=eq.") + m_demoId;
        // Created at first sign-in, on by default.
        const ProbeReply own = m_probe->send("GET", demoRow, {}, m_demo);
        QCOMPARE(own.status, 200);
        QCOMPARE(own.array(), (QJsonArray{QJsonObject{{"threat_protection_enabled", true}}}));
        // Someone else's row does not exist for them, nor for the public key.
        QCOMPARE(m_probe->send("GET", demoRow, {}, m_bob).array(), QJsonArray{});
        QCOMPARE(m_probe->send("GET", QStringLiteral("/rest/v1/profiles?select=*"), {}, QString()).array(),
                 QJsonArray{});
        // Without a filter bob gets one row, his own. The server narrows the rows by the token,
        // not by what the query asks for.
        QCOMPARE(m_probe->send("GET", QStringLiteral("/rest/v1/profiles?select=id"), {}, m_bob).array(),
                 (QJsonArray{QJsonObject{{"id", m_bobId}}}));

        // Bob's update of the demo row changes nothing; the owner's update works.
        const QByteArray off = R"({"threat_protection_enabled":false})";
        // With return=minimal a successful update answers 204 without a body, so the reply does
        // not tell how many rows were changed.
        const std::map<QByteArray, QByteArray> minimal{{"Prefer", "return=minimal"}};
        const QString demoFilter = QStringLiteral("/rest/v1/profiles?id=eq.") + m_demoId;
        // Both updates match no row the caller may see, which still counts as success. Only
        // reading the row as its owner, below, shows that nothing was changed.
        QCOMPARE(m_probe->send("PATCH", demoFilter, off, m_bob, minimal).status, 204);
        QCOMPARE(m_probe->send("PATCH", demoFilter, off, QString(), minimal).status, 204);
        QCOMPARE(m_probe->send("GET", demoRow, {}, m_demo)
                     .array()
                     .first()
                     .toObject()
                     .value("threat_protection_enabled"),
                 QJsonValue(true));
        QCOMPARE(m_probe->send("PATCH", demoFilter, off, m_demo, minimal).status, 204);
        QCOMPARE(m_probe->send("GET", demoRow, {}, m_demo)
                     .array()
                     .first()
                     .toObject()
                     .value("threat_protection_enabled"),
                 QJsonValue(false));
        // return=representation answers 200 with the changed rows. This update also sets the value
        // back to true, as the test found it.
        const ProbeReply back = m_probe->send("PATCH", demoFilter, R"({"threat_protection_enabled":true})",
                                              m_demo, {{"Prefer", "return=representation"}});
        QCOMPARE(back.status, 200);
        QCOMPARE(back.array().first().toObject().value("threat_protection_enabled"), QJsonValue(true));
    }

    void clientErrorInserts_data() {
        QTest::addColumn<QString>("who");    // demo, bob, anon
        QTest::addColumn<QString>("userId"); // demo, bob, none
        QTest::addColumn<int>("status");
        QTest::newRow("own id") << "demo"
                                << "demo" << 201;
        QTest::newRow("no id, signed in") << "demo"
                                          << "none" << 201;
        QTest::newRow("no id, anonymous") << "anon"
                                          << "none" << 201;
        // Both refusals carry the code 42501. The status tells them apart: 403 for a signed-in
        // user who names someone else, 401 for a caller with no user at all.
        QTest::newRow("someone else's id") << "bob"
                                           << "demo" << 403;
        QTest::newRow("an id, anonymous") << "anon"
                                          << "demo" << 401;
    }

    void clientErrorInserts() {
        QFETCH(QString, who);
        QFETCH(QString, userId);
        QFETCH(int, status);
        // The row is complete without user_id, which is added only when the test row asks for one,
        // so the "none" rows leave the key out and do not send a null.
        QJsonObject row{{"platform", "linux"},
                        {"app_version", "1.0.0+1"},
                        {"area", "connect"},
                        {"message", "unexpected"}};
        if (userId != QLatin1String("none"))
            row.insert(QStringLiteral("user_id"), userId == QLatin1String("demo") ? m_demoId : m_bobId);
        const QString bearer = who == QLatin1String("demo")  ? m_demo
                               : who == QLatin1String("bob") ? m_bob
                                                             : QString();
        const ProbeReply reply =
            m_probe->send("POST", QStringLiteral("/rest/v1/client_errors"), QJsonDocument(row).toJson(),
                          bearer, {{"Prefer", "return=minimal"}});
        QCOMPARE(reply.status, status);
        // An accepted row gives an empty body because of return=minimal; a refusal still comes
        // with a JSON error.
        if (status == 201)
            QVERIFY(reply.body.isEmpty());
        else
            QCOMPARE(reply.object().value(QStringLiteral("code")).toString(), QStringLiteral("42501"));
        // Error rows are write-only for clients.
        QCOMPARE(m_probe->send("GET", QStringLiteral("/rest/v1/client_errors?select=*"), {}, bearer).array(),
                 QJsonArray{});
    }

    void tableErrors_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("unknown table")
            << QByteArray("GET") << "/rest/v1/accounts?select=*" << QByteArray() << 404 << "PGRST205";
        QTest::newRow("unknown column")
            << QByteArray("GET") << "/rest/v1/profiles?select=password" << QByteArray() << 400 << "42703";
        // A filter on a column that does not exist gives the same code as selecting one.
        QTest::newRow("unknown filter column")
            << QByteArray("GET") << "/rest/v1/profiles?select=id&owner=eq.1" << QByteArray() << 400
            << "42703";
        QTest::newRow("unsupported operator") << QByteArray("GET") << "/rest/v1/profiles?select=id&id=like.*"
                                              << QByteArray() << 400 << "PGRST100";
        // Decoded, the value is x' OR '1'='1. It has to be compared as plain text, which matches
        // no id and gives an empty list; taken as part of the query, it would match the caller's
        // own row. The empty code tells tableErrors() to expect that list.
        QTest::newRow("quote in filter")
            << QByteArray("GET") << "/rest/v1/profiles?select=id&id=eq.x'%20OR%20'1'='1" << QByteArray()
            << 200 << QString();
        QTest::newRow("bad json") << QByteArray("PATCH") << "/rest/v1/profiles?id=eq.x" << QByteArray("{nope")
                                  << 400 << "PGRST102";
        QTest::newRow("wrong type") << QByteArray("PATCH") << "/rest/v1/profiles?id=eq.x"
                                    << QByteArray(R"({"threat_protection_enabled":"yes"})") << 400 << "22P02";
        // A column that exists but may not be written gets the same code as one that does not
        // exist, as the next row shows.
        QTest::newRow("read-only column") << QByteArray("PATCH") << "/rest/v1/profiles?id=eq.x"
                                          << QByteArray(R"({"id":"y"})") << 400 << "PGRST204";
        QTest::newRow("unknown insert column") << QByteArray("POST") << "/rest/v1/client_errors"
                                               << QByteArray(R"({"severity":"high"})") << 400 << "PGRST204";
        // The body is one that an update accepts, so the refusal is about the insert itself:
        // clients never create profiles.
        QTest::newRow("insert a profile")
            << QByteArray("POST") << "/rest/v1/profiles"
            << QByteArray(R"({"threat_protection_enabled":true})") << 403 << "42501";
        QTest::newRow("delete") << QByteArray("DELETE") << "/rest/v1/profiles?id=eq.x" << QByteArray() << 405
                                << "PGRST117";
    }

    void tableErrors() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        // Sent with demo's token, so none of these rows is refused for a missing sign-in.
        const ProbeReply reply = m_probe->send(method, path, body, m_demo);
        QCOMPARE(reply.status, status);
        // Only the row with the quote has no code. It is a valid query that finds nothing, so
        // there is no error object to check.
        if (code.isEmpty()) {
            QCOMPARE(reply.array(), QJsonArray{});
            return;
        }
        const QJsonObject error = reply.object();
        QCOMPARE(error.value(QStringLiteral("code")).toString(), code);
        // keys() returns the names sorted, so the expected list is in alphabetical order. An error
        // has these four keys and no others.
        QCOMPARE(QStringList(error.keys()), (QStringList{"code", "details", "hint", "message"}));
    }

    void functionGateway_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("bearer"); // "-" none, "" public key, "bad"
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        // The gateway's own refusals have a code and a message. A function that refuses by itself
        // answers with one "error" key, as in the signed-out rows below.
        QTest::newRow("no token") << "dwm-list"
                                  << "-" << 401 << R"({"code":401,"message":"Missing authorization header"})";
        QTest::newRow("bad token") << "dwm-list"
                                   << "bad" << 401 << R"({"code":401,"message":"Invalid JWT"})";
        // The public key passes the gateway, so the answer is about the missing function and not
        // about the token.
        QTest::newRow("unknown function")
            << "no-such-function"
            << "" << 404 << R"({"code":"NOT_FOUND","message":"Requested function was not found"})";
        // The public key gets through the gateway but names no user, so each function has to
        // refuse by itself.
        for (const char* name : {"dwm-list", "dwm-add-asset", "dwm-check-password", "admin-delete-user"})
            QTest::addRow("%s signed out", name) << name << "" << 401 << R"({"error":"not_authenticated"})";
    }

    void functionGateway() {
        QFETCH(QString, name);
        QFETCH(QString, bearer);
        QFETCH(int, status);
        QFETCH(QString, expected);
        // "a.b.c" has the three parts of a JWT but nothing valid in them. The body is the same for
        // every function and lacks what dwm-add-asset needs, so the 401 of the signed-out rows
        // also shows that the sign-in is checked before the body.
        const ProbeReply reply =
            m_probe->post(QStringLiteral("/functions/v1/") + name, {{"ack", false}},
                          bearer == QLatin1String("bad") ? QStringLiteral("a.b.c") : bearer);
        QCOMPARE(reply.status, status);
        // Compared as objects, so the order of the keys is free but an extra or missing key fails.
        QCOMPARE(reply.object(), QJsonDocument::fromJson(expected.toUtf8()).object());
    }

    void passwordCheck_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("leaked");
        for (const char* common :
             {"123456", "password",  "123456789", "12345678",   "12345",     "qwerty", "1234567",
              "111111", "123123",    "abc123",    "1234567890", "password1", "000000", "iloveyou",
              "1234",   "qwerty123", "1q2w3e4r",  "admin",      "dragon",    "monkey"})
            QTest::newRow(common) << QString::fromLatin1(common) << true;
        QTest::newRow("uncommon") << QStringLiteral("violet-harbour-anvil-73") << false;
        // "password" is listed, but one more space gives a different digest. The password is
        // hashed as typed, without trimming.
        QTest::newRow("trailing space") << QStringLiteral("password ") << false;
    }

    void passwordCheck() {
        QFETCH(QString, password);
        QFETCH(bool, leaked);
        // Only the two parts of the digest are sent; the password itself stays in the test.
        const auto [prefix, suffix] = digestParts(password);
        const QJsonObject answer = m_probe
                                       ->post(QStringLiteral("/functions/v1/dwm-check-password"),
                                              {{"prefix", prefix}, {"suffix", suffix}}, m_bob)
                                       .object();
        QCOMPARE(answer.value(QStringLiteral("leaked")).toBool(), leaked);
        // The count has to agree with the flag: above zero for a leaked password, zero for the
        // others.
        QCOMPARE(answer.value(QStringLiteral("count")).toInteger() > 0, leaked);
        // Lower-case hex is the same digest.
        const QJsonObject lower =
            m_probe
                ->post(QStringLiteral("/functions/v1/dwm-check-password"),
                       {{"prefix", prefix.toLower()}, {"suffix", suffix.toLower()}}, m_bob)
                .object();
        QCOMPARE(lower, answer);
    }

    // The link lookup answers for what was typed: a text that names no host is no link, "unknown".
    void scanUrlVerdicts_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("listed") << "https://phishing.test/login"
                                << "malicious";
        // Without a scheme, the dot in downloads.example is enough for the text to count as a
        // link.
        QTest::newRow("listed, no scheme") << "downloads.example/eicar.com"
                                           << "malicious";
        QTest::newRow("unlisted") << "https://www.example.org/"
                                  << "clean";
        QTest::newRow("unlisted, no scheme") << "example.org"
                                             << "clean";
        // "intranet" has no dot, just like "notaurl" below. The typed scheme makes the first a
        // link, and without one the second is only a word.
        QTest::newRow("host without a dot, scheme typed") << "http://intranet/"
                                                          << "clean";
        QTest::newRow("a word") << "notaurl"
                                << "unknown";
        QTest::newRow("words") << "not a url"
                               << "unknown";
        // A scheme alone names no host, so there is nothing to look up.
        QTest::newRow("scheme only") << "https://"
                                     << "unknown";
    }
    void scanUrlVerdicts() {
        QFETCH(QString, url);
        QFETCH(QString, verdict);
        const ProbeReply reply =
            m_probe->post(QStringLiteral("/functions/v1/scan-url"), {{"url", url}}, m_bob);
        // "unknown" is a verdict like the others and comes with status 200, not as an error.
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.object().value(QStringLiteral("verdict")).toString(), verdict);
    }

    void functionBodies_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        // The JSON breaks off after the colon, so it cannot be parsed at all. The next row parses
        // but has text where a boolean belongs, and both get the same error.
        QTest::newRow("list bad json") << "dwm-list" << QByteArray("{\"ack\":") << "invalid_request";
        QTest::newRow("list ack text") << "dwm-list" << QByteArray(R"({"ack":"no"})") << "invalid_request";
        // The address is well formed, so only the kind can be the reason for the refusal.
        QTest::newRow("add other kind")
            << "dwm-add-asset" << QByteArray(R"({"kind":"phone","email":"a@b.cd"})") << "unsupported_kind";
        QTest::newRow("add bad address")
            << "dwm-add-asset" << QByteArray(R"({"kind":"email","email":"nobody"})") << "invalid_email";
        // A value of the wrong type gets the same error as a malformed address.
        QTest::newRow("add address number")
            << "dwm-add-asset" << QByteArray(R"({"kind":"email","email":5})") << "invalid_email";
        // The prefix has 3 digits where 5 are needed, and the suffix 2 where 35 are needed.
        QTest::newRow("check short prefix")
            << "dwm-check-password" << QByteArray(R"({"prefix":"ABC","suffix":"00"})") << "invalid_hash";
        // The prefix has the right length, but Z is not a hex digit.
        QTest::newRow("check not hex")
            << "dwm-check-password"
            << QByteArray(R"({"prefix":"ZZZZZ","suffix":"00000000000000000000000000000000000"})")
            << "invalid_hash";
        // Valid JSON, but an array where an object is needed. This function answers with its own
        // invalid_hash, where dwm-list says invalid_request.
        QTest::newRow("check array") << "dwm-check-password" << QByteArray("[1]") << "invalid_hash";
    }

    void functionBodies() {
        QFETCH(QString, name);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        // Uses send() and not post(), since the bodies have to go out exactly as written, broken
        // JSON included.
        const ProbeReply reply = m_probe->send("POST", QStringLiteral("/functions/v1/") + name, body, m_bob);
        QCOMPARE(reply.status, 400);
        QCOMPARE(reply.object(), (QJsonObject{{QStringLiteral("error"), error}}));
    }

    void monitorWatchesAddresses() {
        // Reads without acknowledging. With "ack": true a read would mark the hits as seen and
        // spoil the unread counts checked below.
        const auto list = [&] {
            return m_probe->post(QStringLiteral("/functions/v1/dwm-list"), {{"ack", false}}, m_demo);
        };
        const ProbeReply first = list();
        QCOMPARE(first.status, 200);
        QVERIFY(first.header("content-type").startsWith("application/json"));
        QJsonObject summary = first.object();
        // The account's own address is watched from the start; the demo address is in two breaches.
        QCOMPARE(summary.value(QStringLiteral("enabled")), QJsonValue(true));
        QCOMPARE(summary.value(QStringLiteral("total_hits")).toInt(), 2);
        QCOMPARE(summary.value(QStringLiteral("unread_hits")).toInt(), 2);
        QCOMPARE(summary.value(QStringLiteral("overall_status")).toString(), QStringLiteral("leaked"));
        const QJsonArray assets = summary.value(QStringLiteral("assets")).toArray();
        QCOMPARE(assets.size(), 1);
        QCOMPARE(assets.first().toObject().value("value").toString(), m_fixture->demoEmail());
        QCOMPARE(assets.first().toObject().value("status").toString(), QStringLiteral("leaked"));
        const QJsonObject hit = summary.value(QStringLiteral("hits")).toArray().first().toObject();
        // Checks only that the keys are there. A value may be null, as seen_by_user_at is expected
        // to be until the hits are acknowledged.
        for (const char* key :
             {"id", "asset_id", "breach_name", "breach_title", "breach_date", "data_classes", "pwn_count",
              "description", "is_sensitive", "seen_by_user_at"})
            QVERIFY2(hit.contains(QLatin1String(key)), key);
        QVERIFY(QDateTime::fromString(summary.value("last_scan_at").toString(), Qt::ISODateWithMs).isValid());

        // Adding is idempotent and scans at once.
        for (int round = 0; round < 2; ++round) {
            // The spaces and capitals are part of the test: the address still has to be found in
            // the breaches. The second round must succeed too and add nothing, which the count of
            // assets below confirms.
            const ProbeReply added =
                m_probe->post(QStringLiteral("/functions/v1/dwm-add-asset"),
                              {{"kind", "email"}, {"email", " Someone@Breached.test "}}, m_demo);
            QCOMPARE(added.status, 200);
            QCOMPARE(added.object().value("status").toString(), QStringLiteral("leaked"));
        }
        QCOMPARE(m_probe
                     ->post(QStringLiteral("/functions/v1/dwm-add-asset"),
                            {{"kind", "email"}, {"email", "fine@clean.test"}}, m_demo)
                     .object()
                     .value("status")
                     .toString(),
                 QStringLiteral("clean"));
        summary = list().object();
        // Three assets: demo's own address, the one added twice and the clean one. Of the four
        // hits, two were there from the start, so the address added twice brings the other two and
        // the clean one none.
        QCOMPARE(summary.value(QStringLiteral("assets")).toArray().size(), 3);
        QCOMPARE(summary.value(QStringLiteral("total_hits")).toInt(), 4);

        // "ack": true marks the hits as seen.
        m_probe->post(QStringLiteral("/functions/v1/dwm-list"), {{"ack", true}}, m_demo);
        // Reads again in a separate call, so the test sees what was stored and not just what the
        // acknowledging call answered.
        summary = list().object();
        QCOMPARE(summary.value(QStringLiteral("unread_hits")).toInt(), 0);
        QVERIFY(summary.value(QStringLiteral("hits"))
                    .toArray()
                    .first()
                    .toObject()
                    .value("seen_by_user_at")
                    .isString());

        // Another account sees none of it.
        const QJsonObject bobs =
            m_probe->post(QStringLiteral("/functions/v1/dwm-list"), {{"ack", false}}, m_bob).object();
        // Bob's monitor is on and his own address has no hits, so his status is "clean" and not
        // null as with a monitor that watches nothing.
        QCOMPARE(bobs.value(QStringLiteral("total_hits")).toInt(), 0);
        QCOMPARE(bobs.value(QStringLiteral("overall_status")).toString(), QStringLiteral("clean"));
    }

    // An account named by --monitor-off starts with its monitor off and nothing watched; adding an
    // address still works. Naming an account that does not exist stops the start.
    void monitorOffWatchesNothing() {
        const QString quiet = QStringLiteral("quiet@pelmora.test");
        const QString password = QStringLiteral("quiet-password");
        // Needs a server of its own, because the monitor setting is part of the configuration a
        // server starts with. The function passed last adds the account to it.
        DevServerFixture fixture({{{quiet, password}}, 3600, 60, false}, {}, {},
                                 [&](devserver::DevServerConfig& config) { config.monitorOff << quiet; });
        HttpProbe probe(fixture.baseUrl(), fixture.anonKey());
        const QString token = probe.signIn(quiet, password).value("access_token").toString();
        const auto list = [&] {
            return probe.post(QStringLiteral("/functions/v1/dwm-list"), {{"ack", false}}, token).object();
        };
        QJsonObject summary = list();
        QCOMPARE(summary.value(QStringLiteral("enabled")), QJsonValue(false));
        QVERIFY(summary.value(QStringLiteral("assets")).toArray().isEmpty());
        QCOMPARE(summary.value(QStringLiteral("total_hits")).toInt(), 0);
        // With nothing watched there is no status at all: null, not "clean", which would claim
        // that something had been checked.
        QVERIFY(summary.value(QStringLiteral("overall_status")).isNull());
        QCOMPARE(probe
                     .post(QStringLiteral("/functions/v1/dwm-add-asset"),
                           {{"kind", "email"}, {"email", "someone@breached.test"}}, token)
                     .status,
                 200);
        summary = list();
        // The added address is listed, but adding it does not switch the monitor on.
        QCOMPARE(summary.value(QStringLiteral("assets")).toArray().size(), 1);
        QCOMPARE(summary.value(QStringLiteral("enabled")), QJsonValue(false));

        // The constructor has to throw, so QFAIL is reached only when the server did start.
        // Another type of exception is not caught here and fails the test as well.
        try {
            DevServerFixture unknown({{}, 3600, 60, false}, {}, {}, [&](devserver::DevServerConfig& config) {
                config.monitorOff << QStringLiteral("nobody@pelmora.test");
            });
            QFAIL("started with --monitor-off naming no account");
        } catch (const devserver::DevServerError& failure) {
            // The message must name the account, so that whoever starts the server can see which
            // entry is wrong.
            QVERIFY2(QString::fromUtf8(failure.what()).contains(QStringLiteral("nobody@pelmora.test")),
                     failure.what());
        }
    }

    void deletingTheAccountEndsEverything() {
        const QString frank = QStringLiteral("frank@pelmora.test");
        // Deletes an account of a separate server, so demo and bob and their tokens stay usable
        // for the other tests.
        DevServerFixture fixture({{{frank, QStringLiteral("frank-password")}}, 3600, 60, false});
        HttpProbe probe(fixture.baseUrl(), fixture.anonKey());
        const QJsonObject session = probe.signIn(frank, QStringLiteral("frank-password"));
        const QString token = session.value("access_token").toString();
        // Shows that the token works before the deletion; otherwise the refusals below would prove
        // nothing.
        QCOMPARE(probe.post(QStringLiteral("/functions/v1/dwm-list"), {{"ack", false}}, token).status, 200);

        // The body is empty: the account to delete is the one the token belongs to, so a caller
        // cannot name another.
        const ProbeReply deleted = probe.post(QStringLiteral("/functions/v1/admin-delete-user"), {}, token);
        QCOMPARE(deleted.status, 200);
        QVERIFY(deleted.object().value("deleted").toBool());
        QVERIFY(!fixture.userIdFor(frank));
        const ProbeReply user = probe.send("GET", QStringLiteral("/auth/v1/user"), {}, token);
        // The token itself has not run out, but its user is gone. The auth service says so with
        // 403 and user_not_found.
        QCOMPARE(user.status, 403);
        QCOMPARE(user.object().value("error_code").toString(), QStringLiteral("user_not_found"));
        // The refresh token ends with the account too, or it could still be traded for a new
        // session.
        QCOMPARE(probe
                     .post(QStringLiteral("/auth/v1/token?grant_type=refresh_token"),
                           {{"refresh_token", session.value("refresh_token")}})
                     .status,
                 400);
        QCOMPARE(probe.signIn(frank, QStringLiteral("frank-password")).value("error_code").toString(),
                 QStringLiteral("invalid_credentials"));
        // The functions treat a token without a user as not signed in, so a second deletion gets
        // 401 where the auth service answered 403.
        QCOMPARE(probe.post(QStringLiteral("/functions/v1/admin-delete-user"), {}, token).status, 401);
    }

private:
    // Members are destroyed in reverse order, so the probe goes before the server even if
    // cleanupTestCase() did not run.
    std::unique_ptr<DevServerFixture> m_fixture;
    std::unique_ptr<HttpProbe> m_probe;
    // The access tokens of the two accounts, then their user ids. They are set once in
    // initTestCase() and only read after that.
    QString m_demo, m_bob, m_demoId, m_bobId;
};

// Runs without a GUI, so the tests need no display, but still gives them the application object
// that Qt's event loop depends on.
QTEST_GUILESS_MAIN(TestDevServerData)
#include "tst_devserver_data.moc"
