// The devserver's auth service at the HTTP level: tokens, rotation, sign-out scopes, codes.
#include "http_probe.h"
#include "jwt.h"
#include "support/devserver_fixture.h"

#include <QDateTime>
#include <QFile>
#include <QTest>

namespace {

const QString bob = QStringLiteral("bob@pelmora.test");
const QString bobPassword = QStringLiteral("bob-password-1");
const QString carol = QStringLiteral("carol@pelmora.test");
const QString carolPassword = QStringLiteral("carol-password-1");

// Reads the middle part of a token without checking its signature: for "h.p.s" it decodes "p". A
// string with no dots has no such part and gives an empty object, so later comparisons of claims
// fail instead of crashing.
QJsonObject claimsOf(const QString& token) {
    const QByteArray part = token.toLatin1().split('.').value(1);
    return QJsonDocument::fromJson(QByteArray::fromBase64(part, QByteArray::Base64UrlEncoding)).object();
}

QString refreshPath() {
    return QStringLiteral("/auth/v1/token?grant_type=refresh_token");
}

} // namespace

// Most tests share one server and its accounts, and Qt Test runs them in the order of declaration,
// so what one test leaves behind is there for the next. Bob's email code window is the state to
// watch: emailCodeFlow needs to be the first to obtain a code for him. Tests that need other
// settings, or that change an account for good, start a server of their own.
class TestDevServerAuth : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The accounts come first, then the access token lifetime and the wait between two email
        // codes, both in seconds: 3600 and 60 here. The demo account is not listed, yet it exists.
        m_fixture = std::make_unique<DevServerFixture>(
            DevServerFixture::Options{{{bob, bobPassword}, {carol, carolPassword}}, 3600, 60, false});
        m_probe = std::make_unique<HttpProbe>(m_fixture->baseUrl(), m_fixture->anonKey());
    }
    // The client goes before the server it talks to, the reverse of how they were made.
    void cleanupTestCase() {
        m_probe.reset();
        m_fixture.reset();
    }

    void passwordSignInGivesAWorkingSession() {
        const QJsonObject session = m_probe->signIn(m_fixture->demoEmail(), m_fixture->demoPassword());
        const QString token = session.value(QStringLiteral("access_token")).toString();
        QCOMPARE(session.value(QStringLiteral("token_type")).toString(), QStringLiteral("bearer"));
        QCOMPARE(session.value(QStringLiteral("expires_in")).toInt(), 3600);
        // Allows for the time between issue and check. A token issued at second 1000 expires at
        // 4600; checked at 1001 the sum is 4600 - 1001 - 3600 = -1, well inside the margin of
        // five.
        QVERIFY(qAbs(session.value(QStringLiteral("expires_at")).toInteger() -
                     QDateTime::currentSecsSinceEpoch() - 3600) < 5);
        QVERIFY(!session.value(QStringLiteral("refresh_token")).toString().isEmpty());

        const QJsonObject claims = claimsOf(token);
        const QString id = *m_fixture->userIdFor(m_fixture->demoEmail());
        QCOMPARE(claims.value(QStringLiteral("sub")).toString(), id);
        QCOMPARE(claims.value(QStringLiteral("aud")).toString(), QStringLiteral("authenticated"));
        QCOMPARE(claims.value(QStringLiteral("role")).toString(), QStringLiteral("authenticated"));
        QCOMPARE(claims.value(QStringLiteral("email")).toString(), m_fixture->demoEmail());
        QVERIFY(!claims.value(QStringLiteral("session_id")).toString().isEmpty());
        // The fallback is true, so a missing claim, or one that is not a boolean, fails the
        // comparison instead of passing as false.
        QCOMPARE(claims.value(QStringLiteral("is_anonymous")).toBool(true), false);

        // The claims were read without any check of the signature; this request shows that the
        // server itself accepts the token.
        const ProbeReply user = m_probe->send("GET", QStringLiteral("/auth/v1/user"), {}, token);
        QCOMPARE(user.status, 200);
        const QJsonObject body = user.object();
        QCOMPARE(body.value(QStringLiteral("id")).toString(), id);
        // The fallback "x" tells an empty phone, which is expected, from a missing or null one,
        // which would come back as "x" and fail.
        QCOMPARE(body.value(QStringLiteral("phone")).toString(QStringLiteral("x")), QString());
        QCOMPARE(body.value(QStringLiteral("app_metadata"))
                     .toObject()
                     .value(QStringLiteral("provider"))
                     .toString(),
                 QStringLiteral("email"));
        QVERIFY(
            QDateTime::fromString(body.value(QStringLiteral("last_sign_in_at")).toString(), Qt::ISODateWithMs)
                .isValid());
    }

    // The rows send the same failing sign-in and differ in one request header, which decides the
    // form of the error body.
    void errorShapes_data() {
        QTest::addColumn<bool>("versioned");
        QTest::newRow("2024-01-01") << true;
        QTest::newRow("unversioned") << false;
    }

    void errorShapes() {
        QFETCH(bool, versioned);
        std::map<QByteArray, QByteArray> headers;
        // An empty map leaves the header out altogether, which is the case the second row needs.
        if (versioned) headers["X-Supabase-Api-Version"] = "2024-01-01";
        const ProbeReply reply = m_probe->post(
            QStringLiteral("/auth/v1/token?grant_type=password"),
            {{QStringLiteral("email"), bob}, {QStringLiteral("password"), QStringLiteral("nope")}}, {},
            headers);
        QCOMPARE(reply.status, 400);
        // The header carries the code in both forms, so a client can read it without knowing which
        // body it got.
        QCOMPARE(reply.header("x-sb-error-code"), QByteArray("invalid_credentials"));
        const QJsonObject body = reply.object();
        if (versioned) {
            // Comparing whole objects also catches an additional field, such as a leftover "msg"
            // from the other form.
            QCOMPARE(body,
                     (QJsonObject{{QStringLiteral("code"), QStringLiteral("invalid_credentials")},
                                  {QStringLiteral("message"), QStringLiteral("Invalid login credentials")}}));
            QCOMPARE(reply.header("x-supabase-api-version"), QByteArray("2024-01-01"));
        } else {
            // Here "code" is the number 400 and the text code sits in "error_code", while the
            // versioned form puts the text in "code". Reading "code" without knowing the form
            // gives the wrong type.
            QCOMPARE(body,
                     (QJsonObject{{QStringLiteral("code"), 400},
                                  {QStringLiteral("error_code"), QStringLiteral("invalid_credentials")},
                                  {QStringLiteral("msg"), QStringLiteral("Invalid login credentials")}}));
        }
    }

    // These rows send no version header, so the test reads the unversioned error form. They run
    // before the email code tests on the same server, and a row that started to succeed could
    // change what those tests find.
    void refusals_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // Passed on to send unchanged: an empty string means the public key and "-" means no
        // Authorization header.
        QTest::addColumn<QString>("bearer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        const QString password = QStringLiteral("/auth/v1/token?grant_type=password");
        QTest::newRow("bad json") << QByteArray("POST") << password << QByteArray("{\"email\":") << QString()
                                  << 400 << "bad_json";
        // This parses as JSON but is not an object, and it is reported like text that does not
        // parse.
        QTest::newRow("array body") << QByteArray("POST") << password << QByteArray("[1,2]") << QString()
                                    << 400 << "bad_json";
        // A proper object with a field of the wrong type gets past the JSON check and fails in
        // validation, hence the other code.
        QTest::newRow("email a number")
            << QByteArray("POST") << password << QByteArray(R"({"email":7,"password":"x"})") << QString()
            << 400 << "validation_failed";
        QTest::newRow("unknown grant")
            << QByteArray("POST") << QStringLiteral("/auth/v1/token?grant_type=magic") << QByteArray("{}")
            << QString() << 400 << "unsupported_grant_type";
        // The same code as a wrong password for an existing account in errorShapes, so the answer
        // does not tell whether the address is known.
        QTest::newRow("unknown account")
            << QByteArray("POST") << password << QByteArray(R"({"email":"who@pelmora.test","password":"x"})")
            << QString() << 400 << "invalid_credentials";
        QTest::newRow("refresh unknown")
            << QByteArray("POST") << refreshPath() << QByteArray(R"({"refresh_token":"abc"})") << QString()
            << 400 << "refresh_token_not_found";
        // No header at all is 401. The next row does send a bearer, the public key, which is not a
        // user's token and gives 403.
        QTest::newRow("user without token") << QByteArray("GET") << QStringLiteral("/auth/v1/user")
                                            << QByteArray() << "-" << 401 << "no_authorization";
        QTest::newRow("user with public key") << QByteArray("GET") << QStringLiteral("/auth/v1/user")
                                              << QByteArray() << QString() << 403 << "bad_jwt";
        // Well formed and with an expiry far ahead, so age cannot be the cause: the signature was
        // made with another key.
        QTest::newRow("user with forged token")
            << QByteArray("GET") << QStringLiteral("/auth/v1/user") << QByteArray()
            << devserver::jwt::sign({{"sub", "x"}, {"role", "authenticated"}, {"exp", qint64(4102444800)}},
                                    "guess")
            << 403 << "bad_jwt";
        // With create_user false an address without an account is turned away and no account is
        // made. wrongCodesUseUpTheCode covers the opposite setting.
        QTest::newRow("otp unknown address")
            << QByteArray("POST") << QStringLiteral("/auth/v1/otp")
            << QByteArray(R"({"email":"who@pelmora.test","create_user":false,"data":{}})") << QString() << 422
            << "otp_disabled";
        // A malformed address is a 400 from validation, before the question of whether the account
        // exists gives the 422 of the row above.
        QTest::newRow("otp bad address") << QByteArray("POST") << QStringLiteral("/auth/v1/otp")
                                         << QByteArray(R"({"email":"not-an-address","create_user":false})")
                                         << QString() << 400 << "validation_failed";
        // Bob exists, so the challenge method is what fails. It has to be refused before a code
        // goes out: a code sent here would open Bob's 60 second window, and the first request in
        // emailCodeFlow would get 429 instead of 200.
        QTest::newRow("otp bad method")
            << QByteArray("POST") << QStringLiteral("/auth/v1/otp")
            << QByteArray(
                   R"({"email":"bob@pelmora.test","code_challenge":"x","code_challenge_method":"md5"})")
            << QString() << 400 << "validation_failed";
        QTest::newRow("verify wrong type")
            << QByteArray("POST") << QStringLiteral("/auth/v1/verify")
            << QByteArray(R"({"email":"bob@pelmora.test","token":"123456","type":"sms"})") << QString() << 400
            << "validation_failed";
        // Carol is not sent a code by any test here. Having no code gives the same answer as a
        // spent one, so clients cannot tell the two apart.
        QTest::newRow("verify without code sent")
            << QByteArray("POST") << QStringLiteral("/auth/v1/verify")
            << QByteArray(R"({"email":"carol@pelmora.test","token":"123456","type":"email"})") << QString()
            << 403 << "otp_expired";
        QTest::newRow("logout without token")
            << QByteArray("POST") << QStringLiteral("/auth/v1/logout?scope=global") << QByteArray() << "-"
            << 401 << "no_authorization";
        QTest::newRow("unknown endpoint")
            << QByteArray("GET") << QStringLiteral("/auth/v1/settings-of-nothing") << QByteArray()
            << QString() << 404 << "not_found";
    }

    void refusals() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, bearer);
        QFETCH(int, status);
        QFETCH(QString, code);
        // Uses send rather than post because some bodies are deliberately not JSON objects, which
        // post could not produce.
        const ProbeReply reply = m_probe->send(method, path, body, bearer);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.object().value(QStringLiteral("error_code")).toString(), code);
        // The wording is left open; the rows fix the status and the code, and the text just has to
        // be there.
        QVERIFY(!reply.object().value(QStringLiteral("msg")).toString().isEmpty());
    }

    // A token with a valid signature and a past expiry cannot be had from the server without
    // waiting, so the test signs one itself with the server's own secret, taken from its data
    // directory.
    void expiredTokenIsRefused() {
        QFile secrets(m_fixture->dataDir() + QStringLiteral("/secrets.json"));
        QVERIFY(secrets.open(QIODevice::ReadOnly));
        // The file holds the key in base64. Signing with the undecoded text would give a wrong
        // signature, and the test would no longer be about expiry.
        const QByteArray secret = QByteArray::fromBase64(
            QJsonDocument::fromJson(secrets.readAll()).object().value("jwt_secret").toString().toLatin1());
        // The account is real and the expiry is ten seconds gone. Session "x" does not exist, so
        // the answer bad_jwt also shows that the expiry is judged before the session is looked up.
        const QString expired = devserver::jwt::sign({{"sub", *m_fixture->userIdFor(bob)},
                                                      {"role", "authenticated"},
                                                      {"session_id", "x"},
                                                      {"exp", QDateTime::currentSecsSinceEpoch() - 10}},
                                                     secret);
        // The same token goes to three services, and each refuses it in its own way: auth with 403
        // and an error_code, the tables with 401 and a PostgREST code, the functions with 401 and
        // a bare message. A client has to recognise all three.
        const ProbeReply auth = m_probe->send("GET", QStringLiteral("/auth/v1/user"), {}, expired);
        QCOMPARE(auth.status, 403);
        QCOMPARE(auth.object().value(QStringLiteral("error_code")).toString(), QStringLiteral("bad_jwt"));
        const ProbeReply rest =
            m_probe->send("GET", QStringLiteral("/rest/v1/profiles?select=*"), {}, expired);
        QCOMPARE(rest.status, 401);
        QCOMPARE(rest.object().value(QStringLiteral("code")).toString(), QStringLiteral("PGRST303"));
        QCOMPARE(rest.object().value(QStringLiteral("message")).toString(), QStringLiteral("JWT expired"));
        const ProbeReply function =
            m_probe->post(QStringLiteral("/functions/v1/dwm-list"), {{"ack", false}}, expired);
        QCOMPARE(function.status, 401);
        QCOMPARE(function.object().value(QStringLiteral("message")).toString(),
                 QStringLiteral("Invalid JWT"));
    }

    // Follows one session through a refresh and then replays the first refresh token. r1 and r2
    // are the refresh tokens before and after the rotation, and a2 is the access token that came
    // with r2.
    void refreshRotatesAndDetectsReuse() {
        const QJsonObject first = m_probe->signIn(bob, bobPassword);
        const QString r1 = first.value(QStringLiteral("refresh_token")).toString();
        const ProbeReply rotated = m_probe->post(refreshPath(), {{QStringLiteral("refresh_token"), r1}});
        QCOMPARE(rotated.status, 200);
        const QString r2 = rotated.object().value(QStringLiteral("refresh_token")).toString();
        const QString a2 = rotated.object().value(QStringLiteral("access_token")).toString();
        QVERIFY(!r2.isEmpty() && r2 != r1);
        // The tokens change but the session stays the same, which is why reusing an old token can
        // later end the new ones.
        QCOMPARE(claimsOf(a2).value(QStringLiteral("session_id")),
                 claimsOf(first.value("access_token").toString()).value("session_id"));
        // Proves that a2 worked before the replay, so its refusal further down is caused by the
        // replay.
        QCOMPARE(m_probe->send("GET", QStringLiteral("/auth/v1/user"), {}, a2).status, 200);

        // The used token coming back ends the session: its newer token and access token die too.
        const ProbeReply reused = m_probe->post(refreshPath(), {{QStringLiteral("refresh_token"), r1}});
        QCOMPARE(reused.status, 400);
        QCOMPARE(reused.object().value(QStringLiteral("error_code")).toString(),
                 QStringLiteral("refresh_token_already_used"));
        // r2 has not been used until now, so its refusal comes from the ended session and not from
        // its own reuse.
        QCOMPARE(m_probe->post(refreshPath(), {{QStringLiteral("refresh_token"), r2}}).status, 400);
        const ProbeReply user = m_probe->send("GET", QStringLiteral("/auth/v1/user"), {}, a2);
        // a2 has most of its hour left and a good signature. Refusing it takes a look at the
        // stored session, as the token alone would pass.
        QCOMPARE(user.status, 403);
        QCOMPARE(user.object().value(QStringLiteral("error_code")).toString(),
                 QStringLiteral("session_not_found"));
    }

    // Three sessions of one account play different parts: a signs out alone, b signs out
    // everywhere, and c makes no call of its own until it is checked. Bob's session guards against
    // a global sign-out that reaches other accounts.
    void signOutScopes() {
        const auto token = [](const QJsonObject& s) {
            return s.value(QStringLiteral("access_token")).toString();
        };
        const QJsonObject a = m_probe->signIn(carol, carolPassword);
        const QJsonObject b = m_probe->signIn(carol, carolPassword);
        const QJsonObject c = m_probe->signIn(carol, carolPassword);
        const QJsonObject other = m_probe->signIn(bob, bobPassword);

        QCOMPARE(m_probe->send("POST", QStringLiteral("/auth/v1/logout?scope=local"), {}, token(a)).status,
                 204);
        // The access token is refused at once, long before it expires; the refresh token is tested
        // next, since leaving it alive would let the client back in.
        QCOMPARE(m_probe->send("GET", QStringLiteral("/auth/v1/user"), {}, token(a)).status, 403);
        QCOMPARE(m_probe->post(refreshPath(), {{QStringLiteral("refresh_token"), a.value("refresh_token")}})
                     .status,
                 400);
        // The local scope must spare the account's other sessions. It also shows that b is still
        // alive before the global sign-out, which b itself sends.
        QCOMPARE(m_probe->send("GET", QStringLiteral("/auth/v1/user"), {}, token(b)).status, 200);

        QCOMPARE(m_probe->send("POST", QStringLiteral("/auth/v1/logout?scope=global"), {}, token(b)).status,
                 204);
        // b sent the request and c did not, yet both have to lose the access token and the refresh
        // token.
        for (const QJsonObject& s : {b, c}) {
            const ProbeReply user = m_probe->send("GET", QStringLiteral("/auth/v1/user"), {}, token(s));
            QCOMPARE(user.status, 403);
            QCOMPARE(user.object().value(QStringLiteral("error_code")).toString(),
                     QStringLiteral("session_not_found"));
            QCOMPARE(
                m_probe->post(refreshPath(), {{QStringLiteral("refresh_token"), s.value("refresh_token")}})
                    .status,
                400);
        }
        // Another account's session is untouched.
        QCOMPARE(m_probe->send("GET", QStringLiteral("/auth/v1/user"), {}, token(other)).status, 200);
        // Signing out of an ended session is refused as the hosted service does; clients count it as done.
        QCOMPARE(m_probe->send("POST", QStringLiteral("/auth/v1/logout?scope=local"), {}, token(b)).status,
                 403);
    }

    // Walks through sign-in by emailed code on the shared server: request, refused repeat, one
    // wrong try, success, and a second use of the same code. The order matters, as each step
    // relies on the state left by the one before.
    void emailCodeFlow() {
        // The blanks and capitals are deliberate. The code is later looked up under Bob's plain
        // address, so the server has to trim and lower-case what it receives. The challenge is
        // accepted along with the request, although the flow ends with the code alone.
        const QJsonObject request{
            {QStringLiteral("email"), QStringLiteral(" Bob@Pelmora.test ")},
            {QStringLiteral("create_user"), false},
            {QStringLiteral("data"), QJsonObject{}},
            {QStringLiteral("code_challenge"), QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM")},
            {QStringLiteral("code_challenge_method"), QStringLiteral("s256")}};
        const ProbeReply sent = m_probe->post(QStringLiteral("/auth/v1/otp"), request);
        QCOMPARE(sent.status, 200);
        // The answer gives nothing away, so the code has to be fetched from the fixture.
        QCOMPARE(sent.object(), QJsonObject{});
        const auto code = m_fixture->latestCode(bob);
        QVERIFY(code.has_value());
        // The code is text, not a number: a value such as 004217 must keep its leading zeros to
        // have six digits.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9]{6}$")).match(*code).hasMatch());

        // A second request inside the window is refused with the time left.
        const ProbeReply again = m_probe->post(QStringLiteral("/auth/v1/otp"), request, {},
                                               {{"X-Supabase-Api-Version", "2024-01-01"}});
        QCOMPARE(again.status, 429);
        QCOMPARE(again.object().value(QStringLiteral("code")).toString(),
                 QStringLiteral("over_email_send_rate_limit"));
        // Up to two seconds may pass between the two requests, so 60, 59 and 58 are all accepted.
        QVERIFY(QRegularExpression(
                    QStringLiteral(
                        "^For security purposes, you can only request this after (60|59|58) seconds\\.$"))
                    .match(again.object().value(QStringLiteral("message")).toString())
                    .hasMatch());

        // Sends no version header, so errors come back in the form with "error_code".
        const auto verify = [&](const QString& token) {
            return m_probe->post(QStringLiteral("/auth/v1/verify"),
                                 {{QStringLiteral("email"), bob},
                                  {QStringLiteral("token"), token},
                                  {QStringLiteral("type"), QStringLiteral("email")}});
        };
        // Picks a code that is certain to be wrong. Should the real one be 000000, a fixed guess
        // would sign in and spend it.
        const QString wrong =
            *code == QLatin1String("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
        // One wrong try must not spend the code, as the next call still signs in with it. The
        // limit is tested in wrongCodesUseUpTheCode.
        QCOMPARE(verify(wrong).status, 403);
        const ProbeReply session = verify(*code);
        QCOMPARE(session.status, 200);
        // The session has to belong to the existing account, not to a new one made for the address
        // with blanks and capitals.
        QCOMPARE(claimsOf(session.object().value("access_token").toString()).value("sub").toString(),
                 *m_fixture->userIdFor(bob));
        // A code works once.
        const ProbeReply spent = verify(*code);
        QCOMPARE(spent.status, 403);
        QCOMPARE(spent.object().value(QStringLiteral("error_code")).toString(),
                 QStringLiteral("otp_expired"));
    }

    // Uses an address that no other test touches, so Bob's 60 second window cannot get in the way.
    // Dave has no account beforehand, and create_user lets the request make one.
    void wrongCodesUseUpTheCode() {
        const QString dave = QStringLiteral("dave@pelmora.test");
        QVERIFY(
            m_probe->post(QStringLiteral("/auth/v1/otp"), {{"email", dave}, {"create_user", true}}).status ==
            200);
        const QString code = *m_fixture->latestCode(dave);
        const QString wrong =
            code == QLatin1String("999999") ? QStringLiteral("999998") : QStringLiteral("999999");
        // Tries one to five are wrong and would give 403 with or without a limit. The sixth, with
        // the right code, carries the proof: it is refused because the five before it used the
        // code up.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(m_probe
                         ->post(QStringLiteral("/auth/v1/verify"),
                                {{"email", dave}, {"token", wrong}, {"type", "email"}})
                         .status,
                     403);
        QCOMPARE(m_probe
                     ->post(QStringLiteral("/auth/v1/verify"),
                            {{"email", dave}, {"token", code}, {"type", "email"}})
                     .status,
                 403);
    }

    // Each row gets a fresh server with Erin as its account, so a changed address or password does
    // not leak into the next row.
    void updateUser_data() {
        QTest::addColumn<QJsonObject>("change");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        // The address belongs to the demo account, which exists without being listed. The capital
        // D shows that case makes no difference when looking for a clash.
        QTest::newRow("taken address")
            << QJsonObject{{"email", "Demo@pelmora.test"}} << 422 << "email_exists";
        // Identical to the password Erin is created with in the test.
        QTest::newRow("same password")
            << QJsonObject{{"password", "erin-password-1"}} << 422 << "same_password";
        QTest::newRow("short password") << QJsonObject{{"password", "12345"}} << 422 << "weak_password";
        // A malformed address is 400, while well-formed changes that break a rule, as in the rows
        // above, are 422.
        QTest::newRow("bad address") << QJsonObject{{"email", "erin"}} << 400 << "validation_failed";
        // A row that succeeds leaves the code empty; the test does not read it on that path.
        QTest::newRow("new password") << QJsonObject{{"password", "erin-password-2"}} << 200 << QString();
        QTest::newRow("new address") << QJsonObject{{"email", "erin.new@pelmora.test"}} << 200 << QString();
    }

    void updateUser() {
        QFETCH(QJsonObject, change);
        QFETCH(int, status);
        QFETCH(QString, code);
        const QString erin = QStringLiteral("erin@pelmora.test");
        DevServerFixture fixture({{{erin, QStringLiteral("erin-password-1")}}, 3600, 60, false});
        HttpProbe probe(fixture.baseUrl(), fixture.anonKey());
        const QString token =
            probe.signIn(erin, QStringLiteral("erin-password-1")).value("access_token").toString();
        // Sent through send because post fixes the method to POST and this endpoint is called with
        // PUT.
        const ProbeReply reply =
            probe.send("PUT", QStringLiteral("/auth/v1/user"), QJsonDocument(change).toJson(), token);
        QCOMPARE(reply.status, status);
        if (status != 200) {
            QCOMPARE(reply.object().value(QStringLiteral("error_code")).toString(), code);
            return;
        }
        if (change.contains(QStringLiteral("email"))) {
            QCOMPARE(reply.object().value(QStringLiteral("email")).toString(),
                     change.value("email").toString());
            // Besides the answer, the server's own records have to find the account under the new
            // address.
            QVERIFY(fixture.userIdFor(change.value("email").toString()).has_value());
        } else {
            // A failed sign-in returns an error object, which has no access_token, hence
            // undefined. Both halves are needed: the old password has to stop working and the new
            // one has to start.
            QVERIFY(
                probe.signIn(erin, QStringLiteral("erin-password-1")).value("access_token").isUndefined());
            QVERIFY(probe.signIn(erin, QStringLiteral("erin-password-2")).value("access_token").isString());
        }
    }

    void lifetimeAndCodeWindowFollowTheFlags() {
        // A lifetime of 120 seconds and no wait between codes, against 3600 and 60 on the shared
        // server, so defaults built into the server would show up here.
        DevServerFixture fixture({{{bob, bobPassword}}, 120, 0, false});
        HttpProbe probe(fixture.baseUrl(), fixture.anonKey());
        const QJsonObject session = probe.signIn(bob, bobPassword);
        QCOMPARE(session.value(QStringLiteral("expires_in")).toInt(), 120);
        const QJsonObject claims = claimsOf(session.value(QStringLiteral("access_token")).toString());
        // The lifetime is given twice, in the answer and inside the token, and the two must agree:
        // a token issued at 1000 has to carry the expiry 1120.
        QCOMPARE(claims.value(QStringLiteral("exp")).toInteger() -
                     claims.value(QStringLiteral("iat")).toInteger(),
                 120);
        // No window: a second code may be asked for at once, and only the newest one works.
        const QJsonObject request{{QStringLiteral("email"), bob}, {QStringLiteral("create_user"), false}};
        QCOMPARE(probe.post(QStringLiteral("/auth/v1/otp"), request).status, 200);
        // Read before the second request, because latestCode gives the newest code and the first
        // one would then be out of reach.
        const QString first = *fixture.latestCode(bob);
        QCOMPARE(probe.post(QStringLiteral("/auth/v1/otp"), request).status, 200);
        const QString second = *fixture.latestCode(bob);
        const auto verify = [&](const QString& code) {
            return probe
                .post(QStringLiteral("/auth/v1/verify"), {{"email", bob}, {"token", code}, {"type", "email"}})
                .status;
        };
        // Two random codes can be equal. Checking the first would then spend the valid one, and
        // the check below would fail, so this step is skipped in that case.
        if (first != second) QCOMPARE(verify(first), 403);
        QCOMPARE(verify(second), 200);
    }

private:
    // Members are destroyed in reverse order, so even without cleanupTestCase the probe goes
    // before the server.
    std::unique_ptr<DevServerFixture> m_fixture;
    std::unique_ptr<HttpProbe> m_probe;
};

// Creates a core application without a GUI: the probe's event loop needs one, a display is not
// required.
QTEST_GUILESS_MAIN(TestDevServerAuth)
#include "tst_devserver_auth.moc"
