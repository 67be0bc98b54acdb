#pragma once
// Accounts, sessions and tokens of the local backend, kept in its database and data folder.
#include "function_registry.h"
#include "http_message.h"
#include "sign_in_limiter.h"

#include <QByteArray>
#include <QFuture>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace devserver {

class Database;
struct DevServerConfig;

QString rfc3339(qint64 unixSeconds);
QString nowRfc3339();

// Who a bearer token names. A valid user token whose session or user has gone still carries its
// claims in user: the table API, like PostgREST, trusts a signed token until it expires.
struct Caller {
    enum class Kind { Anonymous, User, Missing, Malformed, Expired, SessionGone, UserGone };
    Kind kind = Kind::Missing;
    std::optional<AuthUser> user;
};

class ServerState {
public:
    ServerState(const DevServerConfig& config, Database& db);

    // Creates the schema, the secrets (first start) and the accounts.
    void open();

    const QString& anonKey() const { return m_anonKey; }
    const QString& demoEmail() const { return m_demoEmail; }
    const QString& demoPassword() const { return m_demoPassword; }
    QString mailboxPath() const;

    Caller identify(const std::optional<QByteArray>& authorization) const;

    std::optional<QVariantMap> userByEmail(const QString& email) const;
    std::optional<QVariantMap> userById(const QString& id) const;
    QString createUser(const QString& email, const std::optional<QString>& password);
    bool passwordMatches(const QVariantMap& user, const QString& password) const;
    // The same comparison on the key-derivation threads, so that the event loop keeps serving;
    // then(matches) runs back on this object's thread.
    QFuture<HttpResponse> afterPasswordCheck(const QVariantMap& user, const QString& password,
                                             std::function<HttpResponse(bool)> then);
    SignInLimiter& signIns() { return m_signIns; }
    void setPassword(const QString& userId, const QString& password);
    void setEmail(const QString& userId, const QString& email);
    QJsonObject userJson(const QVariantMap& user) const;

    // A new session for the user: access token, rotated refresh token, profile row.
    QJsonObject signIn(const QString& userId);
    enum class RefreshOutcome { Ok, NotFound, AlreadyUsed };
    RefreshOutcome refresh(const QString& refreshToken, QJsonObject& session);
    void endSession(const QString& sessionId);
    void endAllSessions(const QString& userId);

    // The one-time code: write it to the mailbox; check it once.
    void sendCode(const QString& email);
    std::optional<qint64> secondsUntilNextCode(const QString& email) const;
    bool consumeCode(const QString& email, const QString& code);

private:
    QJsonObject sessionJson(const QString& userId, const QString& sessionId, const QString& refreshToken);
    QString newRefreshToken(const QString& sessionId);
    void loadSecrets();
    void ensureUser(const QString& email, const QString& password);

    const DevServerConfig& m_config;
    Database& m_db;
    QByteArray m_secret;
    QString m_anonKey;
    QString m_demoEmail = QStringLiteral("demo@pelmora.test");
    QString m_demoPassword;
    SignInLimiter m_signIns;
    QObject m_home;        // where continuations of key derivations run; outlives the pool below
    QThreadPool m_keyWork; // destroyed first: waits for the derivations in flight
};

} // namespace devserver
