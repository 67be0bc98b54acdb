#pragma once

#include "auth_session.h"
#include "backend_http.h"
#include "session_store.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

// The auth service client: owns the session, persists it, refreshes it and announces every change.
class AuthClient : public QObject {
    Q_OBJECT
public:
    AuthClient(BackendHttp& http, std::unique_ptr<SessionStore> store, QObject* parent = nullptr);

    // Restores a stored session and announces it (initialSession) before completing; its recovery
    // (refresh when expired) follows in the background. Starts the auto-refresh timer.
    QCoro::Task<> initialize();

    std::optional<Session> currentSession() const { return m_session; }
    std::optional<User> currentUser() const;
    std::optional<AuthChangeEvent> latestEvent() const { return m_latestEvent; }
    SessionStore& store() { return *m_store; }

    // Delivers the latest event to the listener at once, then every later one while context lives.
    QMetaObject::Connection onAuthStateChange(QObject* context,
                                              std::function<void(AuthChangeEvent)> listener);

    QCoro::Task<Session> signInWithPassword(QString email, QString password);
    // The code flow: user creation off, PKCE challenge fields sent.
    QCoro::Task<> signInWithOtp(QString email, bool createUser = false);
    QCoro::Task<Session> verifyOtp(QString email, QString token, QString type = QStringLiteral("email"));
    QCoro::Task<User> getUser();
    QCoro::Task<User> updateUser(QJsonObject attributes);
    QCoro::Task<Session> refreshSession();
    // Completes once no refresh is on its way (a refreshed session is stored by then). A process
    // that leaves earlier loses the rotated refresh token, and with it the session.
    QCoro::Task<> waitForRefresh();
    // Clears the local session and announces signedOut even when the server cannot be reached;
    // throws the server's refusal (other than 401/403/404) after that.
    QCoro::Task<> signOut(SignOutScope scope);

    // The timer checks every 10 s and refreshes when fewer than 40 s remain.
    static constexpr int autoRefreshTickMs = 10000;
    static constexpr int refreshMarginSeconds = 40;

signals:
    void authStateChanged(AuthChangeEvent event);
    void refreshSettled();

private:
    QCoro::Task<Session> requestSession(QString grant, QJsonObject body);
    // Throws AuthException / AuthRetryableFetchException for anything but 2xx.
    QCoro::Task<HttpReply> authRequest(QByteArray verb, QString path, QJsonObject body, QString bearer = {});
    QCoro::Task<> setSession(Session session, AuthChangeEvent event);
    QCoro::Task<> removeSession();
    QCoro::Task<> recover();
    QCoro::Task<> autoRefreshTick();
    void announce(AuthChangeEvent event);

    BackendHttp& m_http;
    std::unique_ptr<SessionStore> m_store;
    std::optional<Session> m_session;
    std::optional<AuthChangeEvent> m_latestEvent;
    QTimer m_refreshTimer;
    bool m_refreshing = false;
};
