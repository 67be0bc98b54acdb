/*
 * Keeps accounts, sessions, refresh tokens and one-time codes in the database, and signs and
 * checks the JWTs that refer to them. open() has to run first: it creates the tables, loads the
 * signing secret that identify and sessionJson use, and then sets up the demo and configured
 * accounts. signIn stores a session with its first refresh token and returns a signed access
 * token; refresh trades a refresh token for a new pair. Because identify looks up the session row
 * for each user token, deleting that row ends access even before the token expires.
 */
#include "server_state.h"

#include "database.h"
#include "dev_server.h"
#include "jwt.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace devserver {

namespace {

// Applies to new hashes only. Each stored hash carries its own count, so changing this value
// leaves existing passwords usable.
constexpr int pbkdf2Iterations = 20000;
// In seconds, added to the sending time in sendCode.
constexpr qint64 codeLifetime = 3600;
// Wrong guesses allowed for one code. consumeCode also writes this value to mark a code as spent.
constexpr int codeAttempts = 5;
// Gives text without "+", "/" or "=", so it can stand in a URL unescaped.
constexpr auto base64url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// Returns n random bytes or throws. The buffer starts uninitialised, so it must not be returned
// when RAND_bytes fails.
QByteArray randomBytes(int n) {
    QByteArray bytes(n, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), n) != 1)
        throw DevServerError("no random bytes available");
    return bytes;
}

// The same password, salt and count give the same 32 bytes, which is what hashMatches relies on.
// That length is one SHA-256 output, so a single PBKDF2 block is derived.
QByteArray pbkdf2(const QString& password, const QByteArray& salt, int iterations) {
    const QByteArray utf8 = password.toUtf8();
    QByteArray out(32, Qt::Uninitialized);
    PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()),
                      reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), iterations,
                      EVP_sha256(), int(out.size()), reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

// Takes the salt and count from the stored text, in the form passwordHash writes. An account
// without a password has an empty hash, which splits into one part and so matches nothing. It uses
// no ServerState member, which lets afterPasswordCheck run it on another thread.
bool hashMatches(const QString& hash, const QString& password) {
    const QStringList parts = hash.split(u'$');
    if (parts.size() != 4) return false;
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    const QByteArray actual = pbkdf2(password, QByteArray::fromBase64(parts[2].toLatin1()), parts[1].toInt());
    // CRYPTO_memcmp takes the same time wherever the bytes differ, but needs equal lengths, so the
    // sizes are compared first.
    return expected.size() == actual.size() &&
           CRYPTO_memcmp(expected.constData(), actual.constData(), size_t(actual.size())) == 0;
}

// A fresh salt makes two hashes of one password differ. "$" can separate the parts because Base64
// does not use it.
QString passwordHash(const QString& password) {
    const QByteArray salt = randomBytes(16);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(pbkdf2Iterations)
        .arg(QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(pbkdf2(password, salt, pbkdf2Iterations).toBase64()));
}

// The form in which refresh tokens and codes are stored. It has no salt, so a presented token can
// be hashed and found by equality.
QString tokenKey(const QString& token) {
    return QString::fromLatin1(jwt::sha256(token.toUtf8()).toHex());
}

// QSaveFile writes to a temporary file and replaces the target on commit, so a failed write leaves
// the old file whole. Write errors surface in commit, which is why write itself is not checked.
// Permissions are narrowed before the content goes in.
void writePrivateFile(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw DevServerError("cannot write " + path.toStdString());
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(content);
    if (!file.commit()) throw DevServerError("cannot write " + path.toStdString());
}

// Can run at each start because existing tables are kept; a changed column here does not alter a
// table that already exists. The references cascade from users to sessions and profiles, and from
// sessions to refresh tokens. NOCASE makes email comparisons ignore ASCII case, and the key of
// otp_codes allows one code per address.
const char* schema = R"sql(
CREATE TABLE IF NOT EXISTS users (
  id TEXT PRIMARY KEY,
  email TEXT UNIQUE COLLATE NOCASE,
  password_hash TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  email_confirmed_at TEXT,
  last_sign_in_at TEXT);
CREATE TABLE IF NOT EXISTS sessions (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS refresh_tokens (
  token_hash TEXT PRIMARY KEY,
  session_id TEXT NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
  revoked INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS otp_codes (
  email TEXT PRIMARY KEY COLLATE NOCASE,
  code_hash TEXT NOT NULL,
  sent_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS profiles (
  id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  threat_protection_enabled INTEGER DEFAULT 1,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS client_errors (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  created_at TEXT NOT NULL,
  user_id TEXT,
  platform TEXT,
  app_version TEXT,
  area TEXT,
  message TEXT,
  detail TEXT);
)sql";

} // namespace

// UTC with whole seconds: 0 gives "1970-01-01T00:00:00Z".
QString rfc3339(qint64 unixSeconds) {
    return QDateTime::fromSecsSinceEpoch(unixSeconds, Qt::UTC).toString(Qt::ISODate);
}

QString nowRfc3339() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

ServerState::ServerState(const DevServerConfig& config, Database& db)
    : m_config(config)
    , m_db(db)
    , m_signIns(config.signInLimit, config.signInClientLimit, config.signInWindow) {}

void ServerState::open() {
    m_db.script(QString::fromLatin1(schema));
    // Has to precede ensureUser, since it fills in m_demoPassword.
    loadSecrets();
    ensureUser(m_demoEmail, m_demoPassword);
    // Runs after the demo account, so a configured entry with the demo address decides its
    // password; among repeated addresses the last one wins.
    for (const auto& [email, password] : m_config.users)
        ensureUser(email, password);
}

// Keeps the secrets across restarts, so tokens issued earlier still verify. If the file cannot be
// read or parsed, or has no jwt_secret, all three values are made anew and earlier tokens stop
// verifying.
void ServerState::loadSecrets() {
    const QString path = m_config.dataDir + QStringLiteral("/secrets.json");
    QFile file(path);
    QJsonObject secrets;
    if (file.open(QIODevice::ReadOnly)) secrets = QJsonDocument::fromJson(file.readAll()).object();
    if (secrets.value(QStringLiteral("jwt_secret")).toString().isEmpty()) {
        secrets = QJsonObject{
            {QStringLiteral("jwt_secret"), QString::fromLatin1(randomBytes(32).toBase64())},
            {QStringLiteral("anon_key_iat"), QDateTime::currentSecsSinceEpoch()},
            {QStringLiteral("demo_password"), QString::fromLatin1(randomBytes(12).toBase64(base64url))},
        };
        writePrivateFile(path, QJsonDocument(secrets).toJson());
    }
    m_secret = QByteArray::fromBase64(secrets.value(QStringLiteral("jwt_secret")).toString().toLatin1());
    m_demoPassword = secrets.value(QStringLiteral("demo_password")).toString();
    // The issue time comes from the file rather than the clock, so the key's claims stay the same
    // from one start to the next.
    const qint64 iat = qint64(secrets.value(QStringLiteral("anon_key_iat")).toDouble());
    // A project reference has 20 letters, so this key has the hosted public key's length (208).
    m_anonKey = jwt::sign({{QStringLiteral("iss"), QStringLiteral("supabase")},
                           {QStringLiteral("ref"), QStringLiteral("pelmoradevlocalstack")},
                           {QStringLiteral("role"), QStringLiteral("anon")},
                           {QStringLiteral("iat"), iat},
                           {QStringLiteral("exp"), iat + 10LL * 365 * 24 * 3600}},
                          m_secret);
}

// Makes the account accept the given password, whether or not it existed. A password that already
// matches is not written again, which leaves the salt and updated_at alone.
void ServerState::ensureUser(const QString& email, const QString& password) {
    if (const auto user = userByEmail(email)) {
        if (!passwordMatches(*user, password))
            setPassword(user->value(QStringLiteral("id")).toString(), password);
        return;
    }
    createUser(email, password);
}

QString ServerState::mailboxPath() const {
    return m_config.dataDir + QStringLiteral("/mailbox.jsonl");
}

// The checks run from cheap to costly: header, signature and expiry, role, then the database. The
// user is looked up before the session, so a deleted account is reported as UserGone even though
// its sessions are gone too. Both of those results still carry the user taken from the claims.
Caller ServerState::identify(const std::optional<QByteArray>& authorization) const {
    // "Bearer " has 7 characters, so a header of that size or less holds no token. The comparison
    // is case-sensitive.
    if (!authorization || !authorization->startsWith("Bearer ") || authorization->size() <= 7)
        return {Caller::Kind::Missing, std::nullopt};
    const QString token = QString::fromLatin1(authorization->mid(7).trimmed());
    const jwt::Verified verified = jwt::verify(token, m_secret);
    if (!verified.claims)
        return {verified.failure == jwt::Failure::Expired ? Caller::Kind::Expired : Caller::Kind::Malformed,
                std::nullopt};
    const QJsonObject& claims = *verified.claims;
    const QString role = claims.value(QStringLiteral("role")).toString();
    // The anonymous key names no user, so it is settled without a database lookup.
    if (role == QLatin1String("anon")) return {Caller::Kind::Anonymous, std::nullopt};
    if (role != QLatin1String("authenticated")) return {Caller::Kind::Malformed, std::nullopt};
    AuthUser user{claims.value(QStringLiteral("sub")).toString(),
                  claims.value(QStringLiteral("email")).toString(),
                  claims.value(QStringLiteral("session_id")).toString()};
    if (user.id.isEmpty()) return {Caller::Kind::Malformed, std::nullopt};
    const auto row = userById(user.id);
    if (!row) return {Caller::Kind::UserGone, user};
    // The session must exist and belong to the user in the token; this is where endSession takes
    // effect on access tokens.
    if (!m_db.queryOne(QStringLiteral("SELECT id FROM sessions WHERE id = ?1 AND user_id = ?2"),
                       {user.sessionId, user.id}))
        return {Caller::Kind::SessionGone, user};
    // The claim may be older than a setEmail call, so the address in the database replaces it.
    user.email = row->value(QStringLiteral("email")).toString();
    return {Caller::Kind::User, user};
}

// Only outer spaces are removed here; differences in case are handled by the column's NOCASE
// collation.
std::optional<QVariantMap> ServerState::userByEmail(const QString& email) const {
    return m_db.queryOne(QStringLiteral("SELECT * FROM users WHERE email = ?1"), {email.trimmed()});
}

std::optional<QVariantMap> ServerState::userById(const QString& id) const {
    return m_db.queryOne(QStringLiteral("SELECT * FROM users WHERE id = ?1"), {id});
}

// The account starts with its email confirmed, and ?4 gives all three times the same value.
// Without a password the hash is NULL, which hashMatches rejects. The UNIQUE column rules out a
// second account for the same address.
QString ServerState::createUser(const QString& email, const std::optional<QString>& password) {
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString now = nowRfc3339();
    m_db.exec(
        QStringLiteral(
            "INSERT INTO users (id, email, password_hash, created_at, updated_at, email_confirmed_at) "
            "VALUES (?1, ?2, ?3, ?4, ?4, ?4)"),
        {id, email.trimmed().toLower(), password ? QVariant(passwordHash(*password)) : QVariant(), now});
    return id;
}

// Runs the key derivation on the calling thread, which waits for it; afterPasswordCheck is the
// form that does not block.
bool ServerState::passwordMatches(const QVariantMap& user, const QString& password) const {
    return hashMatches(user.value(QStringLiteral("password_hash")).toString(), password);
}

// Derives the key on the m_keyWork pool, then runs the continuation in the thread of m_home, which
// needs a running event loop. The job gets its own copies of the hash and password, so it shares
// nothing with this object. If the check throws, the continuation is skipped and the returned
// future carries the failure.
QFuture<HttpResponse> ServerState::afterPasswordCheck(const QVariantMap& user, const QString& password,
                                                      std::function<HttpResponse(bool)> then) {
    return QtConcurrent::run(&m_keyWork, hashMatches, user.value(QStringLiteral("password_hash")).toString(),
                             password)
        .then(&m_home, std::move(then));
}

// Existing sessions stay valid; ending them takes a separate call to endAllSessions.
void ServerState::setPassword(const QString& userId, const QString& password) {
    m_db.exec(QStringLiteral("UPDATE users SET password_hash = ?2, updated_at = ?3 WHERE id = ?1"),
              {userId, passwordHash(password), nowRfc3339()});
}

// The new address counts as confirmed at once, with the same time as updated_at.
void ServerState::setEmail(const QString& userId, const QString& email) {
    m_db.exec(
        QStringLiteral("UPDATE users SET email = ?2, email_confirmed_at = ?3, updated_at = ?3 WHERE id = ?1"),
        {userId, email.trimmed().toLower(), nowRfc3339()});
}

// Fields are picked by name, so password_hash does not reach the reply even though the row holds
// it.
QJsonObject ServerState::userJson(const QVariantMap& user) const {
    QJsonObject json{
        {QStringLiteral("id"), user.value(QStringLiteral("id")).toString()},
        {QStringLiteral("aud"), QStringLiteral("authenticated")},
        {QStringLiteral("role"), QStringLiteral("authenticated")},
        {QStringLiteral("phone"), QString()},
        {QStringLiteral("app_metadata"),
         QJsonObject{{QStringLiteral("provider"), QStringLiteral("email")},
                     {QStringLiteral("providers"), QJsonArray{QStringLiteral("email")}}}},
        {QStringLiteral("user_metadata"), QJsonObject{}},
        {QStringLiteral("identities"), QJsonArray{}},
        {QStringLiteral("created_at"), user.value(QStringLiteral("created_at")).toString()},
        {QStringLiteral("updated_at"), user.value(QStringLiteral("updated_at")).toString()},
        {QStringLiteral("is_anonymous"), false},
    };
    // These may be NULL, for example last_sign_in_at before the first sign-in. They are then left
    // out rather than sent as empty strings.
    for (const char* key : {"email", "email_confirmed_at", "last_sign_in_at"}) {
        const QVariant value = user.value(QLatin1String(key));
        if (!value.isNull() && !value.toString().isEmpty()) json.insert(QLatin1String(key), value.toString());
    }
    return json;
}

// Only the hash is stored, so the returned text cannot be recovered later and has to reach the
// client. 24 bytes give 32 characters. The session row must already exist, because the token
// refers to it.
QString ServerState::newRefreshToken(const QString& sessionId) {
    const QString token = QString::fromLatin1(randomBytes(24).toBase64(base64url));
    m_db.exec(QStringLiteral("INSERT INTO refresh_tokens (token_hash, session_id) VALUES (?1, ?2)"),
              {tokenKey(token), sessionId});
    return token;
}

// The session_id claim is what identify later looks up. One reading of the clock serves the claims
// and the reply, so both expiry times agree: at 1000 with a lifetime of 3600, each says 4600. If
// the user row is missing, the email is empty.
QJsonObject ServerState::sessionJson(const QString& userId, const QString& sessionId,
                                     const QString& refreshToken) {
    const auto user = userById(userId).value_or(QVariantMap{});
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const qint64 expiresAt = now + m_config.tokenLifetime;
    const QJsonObject claims{
        {QStringLiteral("iss"), QStringLiteral("supabase")},
        {QStringLiteral("sub"), userId},
        {QStringLiteral("aud"), QStringLiteral("authenticated")},
        {QStringLiteral("exp"), expiresAt},
        {QStringLiteral("iat"), now},
        {QStringLiteral("email"), user.value(QStringLiteral("email")).toString()},
        {QStringLiteral("phone"), QString()},
        {QStringLiteral("role"), QStringLiteral("authenticated")},
        {QStringLiteral("aal"), QStringLiteral("aal1")},
        {QStringLiteral("session_id"), sessionId},
        {QStringLiteral("is_anonymous"), false},
    };
    return QJsonObject{
        {QStringLiteral("access_token"), jwt::sign(claims, m_secret)},
        {QStringLiteral("token_type"), QStringLiteral("bearer")},
        {QStringLiteral("expires_in"), m_config.tokenLifetime},
        {QStringLiteral("expires_at"), expiresAt},
        {QStringLiteral("refresh_token"), refreshToken},
        {QStringLiteral("user"), userJson(user)},
    };
}

QJsonObject ServerState::signIn(const QString& userId) {
    const QString sessionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString now = nowRfc3339();
    QString refreshToken;
    // The session is inserted before its refresh token, which references it.
    m_db.transaction([&] {
        m_db.exec(QStringLiteral("INSERT INTO sessions (id, user_id, created_at) VALUES (?1, ?2, ?3)"),
                  {sessionId, userId, now});
        m_db.exec(QStringLiteral("UPDATE users SET last_sign_in_at = ?2 WHERE id = ?1"), {userId, now});
        // Creates the profile at the first sign-in; later ones find it and leave its settings
        // alone.
        m_db.exec(
            QStringLiteral("INSERT OR IGNORE INTO profiles (id, created_at, updated_at) VALUES (?1, ?2, ?2)"),
            {userId, now});
        refreshToken = newRefreshToken(sessionId);
    });
    // Reads the user again after the transaction, so the reply shows the new last_sign_in_at.
    return sessionJson(userId, sessionId, refreshToken);
}

// Each refresh token works once and is replaced by a new one in the same session. The session
// argument is written only when the result is Ok.
ServerState::RefreshOutcome ServerState::refresh(const QString& refreshToken, QJsonObject& session) {
    const auto row = m_db.queryOne(QStringLiteral("SELECT t.session_id, t.revoked, s.user_id FROM "
                                                  "refresh_tokens t JOIN sessions s ON s.id = t.session_id "
                                                  "WHERE t.token_hash = ?1"),
                                   {tokenKey(refreshToken)});
    // Also the result for a token whose session has ended, since the join then finds no session
    // row.
    if (!row) return RefreshOutcome::NotFound;
    const QString sessionId = row->value(QStringLiteral("session_id")).toString();
    if (row->value(QStringLiteral("revoked")).toInt() != 0) {
        // A used token coming back means it leaked: end the whole session.
        endSession(sessionId);
        return RefreshOutcome::AlreadyUsed;
    }
    QString next;
    m_db.transaction([&] {
        // The row is marked rather than deleted, so a second use can be told apart from an unknown
        // token.
        m_db.exec(QStringLiteral("UPDATE refresh_tokens SET revoked = 1 WHERE token_hash = ?1"),
                  {tokenKey(refreshToken)});
        next = newRefreshToken(sessionId);
    });
    session = sessionJson(row->value(QStringLiteral("user_id")).toString(), sessionId, next);
    return RefreshOutcome::Ok;
}

void ServerState::endSession(const QString& sessionId) {
    m_db.exec(QStringLiteral("DELETE FROM sessions WHERE id = ?1"), {sessionId});
}

void ServerState::endAllSessions(const QString& userId) {
    m_db.exec(QStringLiteral("DELETE FROM sessions WHERE user_id = ?1"), {userId});
}

// Returns no value when a code may be sent now. With sent_at 1000 and a window of 60, time 1045
// gives 15, and from 1060 on there is no wait.
std::optional<qint64> ServerState::secondsUntilNextCode(const QString& email) const {
    const auto row = m_db.queryOne(QStringLiteral("SELECT sent_at FROM otp_codes WHERE email = ?1"), {email});
    if (!row) return std::nullopt;
    const qint64 wait = row->value(QStringLiteral("sent_at")).toLongLong() + m_config.otpWindow -
                        QDateTime::currentSecsSinceEpoch();
    return wait > 0 ? std::optional<qint64>(wait) : std::nullopt;
}

// Replaces any earlier code for the address and resets its attempts. The rate limit is not checked
// here; the caller has to ask secondsUntilNextCode first.
void ServerState::sendCode(const QString& email) {
    const QByteArray random = randomBytes(4);
    // The uchar casts stop a byte such as 0xFF from being sign-extended and flooding the higher
    // bits.
    const quint32 n = quint32(uchar(random[0])) << 24 | quint32(uchar(random[1])) << 16 |
                      quint32(uchar(random[2])) << 8 | quint32(uchar(random[3]));
    // Keeps the last six decimal digits and pads with zeros: 1000007 gives "000007".
    const QString code = QStringLiteral("%1").arg(n % 1000000, 6, 10, QLatin1Char('0'));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    m_db.exec(
        QStringLiteral("INSERT OR REPLACE INTO otp_codes (email, code_hash, sent_at, expires_at, attempts) "
                       "VALUES (?1, ?2, ?3, ?4, 0)"),
        {email.toLower(), tokenKey(code), now, now + codeLifetime});
    QFile mailbox(mailboxPath());
    if (!mailbox.open(QIODevice::Append)) throw DevServerError("cannot write the mailbox");
    mailbox.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QJsonObject message{{QStringLiteral("to"), email.toLower()},
                              {QStringLiteral("sent_at"), rfc3339(now)},
                              {QStringLiteral("subject"), QStringLiteral("Your sign-in code")},
                              {QStringLiteral("code"), code}};
    // Compact JSON contains no line breaks, so each message takes exactly one line of the mailbox.
    mailbox.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
}

// Accepts a code once, before its expiry and while fewer than five attempts are recorded. After
// five wrong guesses even the right code is refused, until sendCode writes a new row.
bool ServerState::consumeCode(const QString& email, const QString& code) {
    const auto row = m_db.queryOne(QStringLiteral("SELECT * FROM otp_codes WHERE email = ?1"), {email});
    if (!row) return false;
    const bool live =
        row->value(QStringLiteral("expires_at")).toLongLong() > QDateTime::currentSecsSinceEpoch() &&
        row->value(QStringLiteral("attempts")).toInt() < codeAttempts;
    if (live && row->value(QStringLiteral("code_hash")).toString() == tokenKey(code)) {
        // Keep sent_at for the rate limit; the code itself is spent.
        m_db.exec(QStringLiteral("UPDATE otp_codes SET code_hash = '', attempts = ?2 WHERE email = ?1"),
                  {email, codeAttempts});
        return true;
    }
    // Reached for wrong, expired and used-up codes alike; each such try is counted.
    m_db.exec(QStringLiteral("UPDATE otp_codes SET attempts = attempts + 1 WHERE email = ?1"), {email});
    return false;
}

} // namespace devserver
