/*
 * Talks to the auth service through BackendHttp and keeps one session, in memory and in the store.
 * Sign-in, code check, user update and refresh send a request, parse the reply and hand the
 * session to setSession, which saves it before listeners hear of it; sign-out and a refused
 * refresh go through removeSession. initialize belongs before any sign-in, since it loads the
 * stored session over the one in memory and starts the refresh timer. Failed requests leave
 * authRequest as an AuthException or its retryable kind, and refreshSession uses that difference
 * to decide whether the session ends.
 */
#include "backend/auth_client.h"

#include "backend/auth_exception.h"
#include "backend/auth_retryable_fetch_exception.h"
#include "backend/auth_session_missing_exception.h"
#include "platform/log.h"
#include "records/format_exception.h"

#include <QCoro/QCoroSignal>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QPointer>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace {

const QByteArray apiVersion = QByteArrayLiteral("2024-01-01");

QString firstText(const QJsonObject& object, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isString() && !value.toString().isEmpty()) return value.toString();
    }
    return {};
}

// Both error shapes of the auth service: {"code","message"} with the API version header,
// {"code":<status>,"error_code","msg"} without it; older servers say "error_description"/"error".
[[noreturn]] void throwAuthError(const HttpReply& reply) {
    // A cut-off reply says nothing about the request: like a lost one, it may be tried again.
    if (reply.tooLarge) throw AuthRetryableFetchException(replyTooLargeText, 0);
    if (reply.transportFailed) throw AuthRetryableFetchException();
    const QJsonObject body = QJsonDocument::fromJson(reply.body).object();
    QString message = firstText(body, {"msg", "message", "error_description", "error"});
    // A body that is not a JSON object parses to an empty one, so an HTML error page ends up with
    // the reason phrase as its message.
    if (message.isEmpty()) message = reply.reasonPhrase;
    // A 5xx becomes retryable: a 503 during a refresh keeps the session, while a 400 reaches the
    // last throw and ends it.
    if (reply.status >= 500) throw AuthRetryableFetchException(message, reply.status);
    QString code = QString::fromUtf8(reply.header("x-sb-error-code"));
    // firstText skips values that are not strings, so {"code":400,"error_code":"bad_code"} yields
    // "bad_code" and not the number.
    if (code.isEmpty()) code = firstText(body, {"code", "error_code", "error"});
    throw AuthException(message, reply.status, code);
}

QString base64Url(const QByteArray& bytes) {
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

AuthClient::AuthClient(BackendHttp& http, std::unique_ptr<SessionStore> store, QObject* parent)
    : QObject(parent)
    , m_http(http)
    , m_store(std::move(store)) {
    // The lambda reads m_session when called, so it yields the new token after a refresh and an
    // empty one after sign-out.
    m_http.setAccessTokenSource([this] { return m_session ? m_session->accessToken : QString(); });
    m_refreshTimer.setInterval(autoRefreshTickMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] { autoRefreshTick(); });
}

std::optional<User> AuthClient::currentUser() const {
    if (!m_session) return std::nullopt;
    return m_session->user;
}

QMetaObject::Connection AuthClient::onAuthStateChange(QObject* context,
                                                      std::function<void(AuthChangeEvent)> listener) {
    // Before the first announcement there is nothing to replay. The replay runs inside this call,
    // so whatever the listener uses must be ready before subscribing.
    if (m_latestEvent) listener(*m_latestEvent);
    return connect(this, &AuthClient::authStateChanged, context, std::move(listener));
}

void AuthClient::announce(AuthChangeEvent event) {
    // Set before the signal, so a listener that subscribes during the emission still gets this
    // event by replay.
    m_latestEvent = event;
    qCDebug(lcBackend).noquote() << "auth event" << authChangeEventName(event);
    emit authStateChanged(event);
}

QCoro::Task<> AuthClient::initialize() {
    const std::optional<QByteArray> stored = co_await m_store->load();
    if (stored) {
        // C++ forbids co_await inside a catch block, so this flag carries the finding out to where
        // the store can be cleared.
        bool unreadable = false;
        try {
            m_session = Session::fromJson(QJsonDocument::fromJson(*stored).object());
        } catch (const FormatException&) {
            unreadable = true;
        }
        if (unreadable) {
            qCWarning(lcBackend) << "discarding an unreadable stored session";
            co_await m_store->remove();
        }
    }
    announce(AuthChangeEvent::initialSession);
    m_refreshTimer.start();
    // Not awaited, so start-up does not wait for the network; recover handles a failed refresh
    // itself.
    if (m_session) recover();
}

QCoro::Task<> AuthClient::recover() {
    QPointer self = this;
    if (!m_session || m_session->secondsLeft() >= refreshMarginSeconds) co_return;
    try {
        co_await refreshSession();
    } catch (const std::exception&) {
        // A refusal has already signed out; a transport failure is retried by the timer.
        if (self) qCInfo(lcBackend) << "stored session not recovered yet";
    }
}

QCoro::Task<> AuthClient::autoRefreshTick() {
    // With 45 s left this tick does nothing and the next, at about 35 s, refreshes. If that fails
    // for lack of a connection, later ticks try again at about 25, 15 and 5 s. A running refresh
    // is left alone because its refresh token can be spent only once.
    if (m_refreshing || !m_session || m_session->secondsLeft() >= refreshMarginSeconds) co_return;
    try {
        co_await refreshSession();
    } catch (const std::exception&) {
        qCInfo(lcBackend) << "automatic refresh failed; the timer tries again";
    }
}

QCoro::Task<HttpReply> AuthClient::authRequest(QByteArray verb, QString path, QJsonObject body,
                                               QString bearer) {
    HttpHeaders headers{{"X-Supabase-Api-Version", apiVersion}};
    QByteArray payload;
    // Compared before verb is moved into send. A GET carries no payload, while an empty body on
    // other verbs is sent as {}.
    if (verb != "GET") {
        headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
        payload = QJsonDocument(body).toJson(QJsonDocument::Compact);
    }
    const HttpReply reply =
        co_await m_http.send(std::move(verb), u"/auth/v1"_s + path, payload, headers, bearer);
    if (reply.tooLarge || reply.transportFailed || reply.status < 200 || reply.status > 299)
        throwAuthError(reply);
    co_return reply;
}

QCoro::Task<Session> AuthClient::requestSession(QString grant, QJsonObject body) {
    const HttpReply reply = co_await authRequest("POST", u"/token?grant_type="_s + grant, std::move(body));
    try {
        co_return Session::fromJson(QJsonDocument::fromJson(reply.body).object());
    } catch (const FormatException&) {
        // This exception is not retryable, so a malformed reply to a refresh counts as a refusal
        // and refreshSession drops the session.
        throw AuthException(u"malformed session in the reply"_s, reply.status, u"unexpected_reply"_s);
    }
}

QCoro::Task<> AuthClient::setSession(Session session, AuthChangeEvent event) {
    // Memory comes first, so calls made during the save already use the new tokens; the event
    // comes last, so listeners find the session both current and stored. The parameter is a copy
    // because a reference might not outlive the suspension.
    m_session = session;
    co_await m_store->save(QJsonDocument(session.toJson()).toJson(QJsonDocument::Compact));
    announce(event);
}

QCoro::Task<> AuthClient::removeSession() {
    // Forgotten in memory before the store is cleared, so the token is out of use during the wait.
    // Callers announce signedOut themselves.
    m_session.reset();
    co_await m_store->remove();
}

QCoro::Task<Session> AuthClient::signInWithPassword(QString email, QString password) {
    const QJsonObject body{{u"email"_s, email}, {u"password"_s, password}};
    const Session session = co_await requestSession(u"password"_s, body);
    co_await setSession(session, AuthChangeEvent::signedIn);
    co_return session;
}

QCoro::Task<> AuthClient::signInWithOtp(QString email, bool createUser) {
    // The proof key: only its SHA-256 leaves the device.
    QByteArray verifier(48, Qt::Uninitialized);
    // The 48 bytes are filled as 12 words of 32 bits; a length that is not a multiple of 4 would
    // leave its last bytes uninitialized.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(verifier.data()), verifier.size() / 4);
    // The hash covers the 64-character base64url text of the verifier, not its raw bytes; the
    // 32-byte digest becomes 43 characters without padding.
    const QString challenge =
        base64Url(QCryptographicHash::hash(base64Url(verifier).toLatin1(), QCryptographicHash::Sha256));
    const QJsonObject body{{u"email"_s, email},
                           {u"create_user"_s, createUser},
                           {u"data"_s, QJsonObject()},
                           {u"code_challenge"_s, challenge},
                           {u"code_challenge_method"_s, u"s256"_s}};
    co_await authRequest("POST", u"/otp"_s, body);
}

QCoro::Task<Session> AuthClient::verifyOtp(QString email, QString token, QString type) {
    const QJsonObject body{{u"email"_s, email}, {u"token"_s, token}, {u"type"_s, type}};
    const HttpReply reply = co_await authRequest("POST", u"/verify"_s, body);
    Session session;
    try {
        session = Session::fromJson(QJsonDocument::fromJson(reply.body).object());
    } catch (const FormatException&) {
        throw AuthException(u"malformed session in the reply"_s, reply.status, u"unexpected_reply"_s);
    }
    co_await setSession(session, AuthChangeEvent::signedIn);
    co_return session;
}

QCoro::Task<User> AuthClient::getUser() {
    if (!m_session) throw AuthSessionMissingException();
    // The reply goes to the caller only: the user kept in the session stays as it was.
    const HttpReply reply = co_await authRequest("GET", u"/user"_s, QJsonObject(), m_session->accessToken);
    try {
        co_return User::fromJson(QJsonDocument::fromJson(reply.body).object());
    } catch (const FormatException&) {
        throw AuthException(u"malformed user in the reply"_s, reply.status, u"unexpected_reply"_s);
    }
}

QCoro::Task<User> AuthClient::updateUser(QJsonObject attributes) {
    if (!m_session) throw AuthSessionMissingException();
    // Copied to recognise the session after the wait. If a refresh changes the token meanwhile,
    // the caller still gets the new user but the session is not touched.
    const QString accessToken = m_session->accessToken;
    const HttpReply reply = co_await authRequest("PUT", u"/user"_s, std::move(attributes), accessToken);
    User user;
    try {
        user = User::fromJson(QJsonDocument::fromJson(reply.body).object());
    } catch (const FormatException&) {
        throw AuthException(u"malformed user in the reply"_s, reply.status, u"unexpected_reply"_s);
    }
    // Only the session this update was made with learns the new user.
    if (m_session && m_session->accessToken == accessToken) {
        // Starts from the whole current session because setSession replaces everything: the tokens
        // and expiry have to be carried over.
        Session updated = *m_session;
        updated.user = user;
        co_await setSession(updated, AuthChangeEvent::userUpdated);
    }
    co_return user;
}

QCoro::Task<Session> AuthClient::refreshSession() {
    if (!m_session) throw AuthSessionMissingException();
    QPointer self = this;
    const QString refreshToken = m_session->refreshToken;
    // Raised before the first wait, so the timer and waitForRefresh see this refresh from its
    // start.
    m_refreshing = true;
    // The failure is held back so that the clean-up below, which has to wait on the store, is done
    // before the caller sees it.
    std::exception_ptr failure;
    bool refused = false;
    Session session;
    try {
        const QJsonObject body{{u"refresh_token"_s, refreshToken}};
        session = co_await requestSession(u"refresh_token"_s, body);
    } catch (const AuthException& error) {
        failure = std::current_exception();
        refused = !error.isRetryable();
    }
    // The client was destroyed during the request: no member may be touched, so only the outcome
    // is passed on.
    if (!self) {
        if (failure) std::rethrow_exception(failure);
        co_return session;
    }
    // Signed out (or signed in anew) while the refresh was on its way: that answer is stale.
    const bool current = m_session && m_session->refreshToken == refreshToken;
    // A refusal ends the session and a success replaces it. A retryable failure changes nothing,
    // and neither does a stale answer, though the caller still receives it.
    if (failure && refused && current) {
        co_await removeSession();
        announce(AuthChangeEvent::signedOut);
    } else if (!failure && current) {
        co_await setSession(session, AuthChangeEvent::tokenRefreshed);
    }
    // Settled only once the rotated token is stored: the old one is spent on the server.
    m_refreshing = false;
    // Sent after the flag is lowered, because waitForRefresh tests the flag again when this signal
    // wakes it.
    emit refreshSettled();
    if (failure) std::rethrow_exception(failure);
    co_return session;
}

QCoro::Task<> AuthClient::waitForRefresh() {
    // A loop, since another refresh may have begun by the time this coroutine resumes.
    while (m_refreshing)
        co_await qCoro(this, &AuthClient::refreshSettled);
}

QCoro::Task<> AuthClient::signOut(SignOutScope scope) {
    // Taken first, because removeSession clears the session and the server call below still needs
    // its token.
    const QString accessToken = m_session ? m_session->accessToken : QString();
    if (scope != SignOutScope::others) {
        co_await removeSession();
        announce(AuthChangeEvent::signedOut);
    }
    // Without a token there is no server session to end; listeners have still been told, unless
    // the scope is others.
    if (accessToken.isEmpty()) co_return;
    const QString scopeName = scope == SignOutScope::global  ? u"global"_s
                              : scope == SignOutScope::local ? u"local"_s
                                                             : u"others"_s;
    std::exception_ptr failure;
    try {
        co_await authRequest("POST", u"/logout?scope="_s + scopeName, QJsonObject(), accessToken);
    } catch (const AuthException& error) {
        const int status = error.statusCode();
        // The server no longer knows that session: it is ended either way.
        if (status != 401 && status != 403 && status != 404) failure = std::current_exception();
    }
    // A 500 or a lost connection, which has status 0, is thrown here. For global and local the
    // session on this device is already gone by then.
    if (failure) std::rethrow_exception(failure);
}
