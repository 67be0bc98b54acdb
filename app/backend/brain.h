#pragma once

#include "backend/auth_session.h"
#include "backend/brain_exception.h"
#include "backend/function_exception.h"
#include "backend/functions_client.h"
#include "backend/table_client.h"
#include "records/dwm_records.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class BackendClient;

// The one facade through which the application reaches its backend.
class Brain : public QObject {
    Q_OBJECT
public:
    static Brain& instance();

    // Idempotent. Creates the backend client from AppSettings, restores a stored session (announced
    // before this completes) and records the version "name+build". Client failures propagate.
    QCoro::Task<> initialize();
    bool isInitialized() const { return m_initialized; }
    QString appVersion() const { return m_appVersion; }
    // Throws std::logic_error before initialize.
    BackendClient& client();

    std::optional<Session> currentSession() const;
    std::optional<User> currentUser() const;
    std::optional<QString> currentEmail() const;
    // The latest auth event at once (when there is one), then every later one while context lives.
    QMetaObject::Connection onAuthStateChange(QObject* context,
                                              std::function<void(AuthChangeEvent)> listener);

    // Fire and forget: inserts a "client_errors" row; never raises, callers never wait.
    void logError(const QString& area, const QString& message, std::optional<QString> detail = {});

    // The server-function convention: 2xx replies come back; others raise FunctionException.
    QCoro::Task<FunctionResponse> invokeFunction(QString name, QJsonObject body);
    // Accepts only status 200 with a JSON object; otherwise BrainException(status, body "error" or
    // defaultCode).
    static QJsonObject acceptObject(const FunctionResponse& response,
                                    const QString& defaultCode = QStringLiteral("unknown"));
    // BrainException(status, the body's non-null "error" as text, else defaultCode).
    static BrainException replyError(const FunctionResponse& response, const QString& defaultCode);
    // BrainException(status, the details' "error" text, else the reason phrase, else "unknown").
    static BrainException convertFunctionError(const FunctionException& failure);
    // Plain GET of /storage/v1/object/public/<path>; throws StorageException.
    QCoro::Task<QByteArray> getPublicObject(QString path, std::chrono::milliseconds timeout);

    // Account operations. Auth failures of the first three pass through unchanged.
    QCoro::Task<> requestEmailOtp(QString email);
    QCoro::Task<> verifyEmailOtp(QString email, QString code);
    QCoro::Task<> signIn(QString email, QString password);
    QCoro::Task<> attachEmail(QString email);
    QCoro::Task<> setPassword(QString password);
    // Global then local sign-out; never fails.
    QCoro::Task<> signOut();
    QCoro::Task<> deleteAccount();

    // Dark web monitor.
    QCoro::Task<DwmSummary> listBreaches();
    QCoro::Task<> addBreachEmail(QString email);
    QCoro::Task<PasswordCheckResult> checkPassword(QString password);
    // "prefix" (5 digits) and "suffix" (35) of the upper-case hex SHA-1 of the UTF-8 password.
    static std::pair<QString, QString> passwordDigestParts(const QString& password);

    // Threat Protection switch in the user's "profiles" row.
    QCoro::Task<bool> getThreatProtectionEnabled();
    QCoro::Task<> setThreatProtection(bool enabled);

    // The running OS as the product writes it ("linux", "macos").
    static QString platformName();

signals:
    void authStateChanged(AuthChangeEvent event);

private:
    Brain();
    ~Brain() override;
    QCoro::Task<> insertClientError(OrderedRow row);
    static QString readAppVersion();

    bool m_initialized = false;
    QString m_appVersion = QStringLiteral("1.0.0");
    std::unique_ptr<BackendClient> m_client;
};

// The e-mail plausibility test shared by the sign-in flow and the credentials dialog.
bool looksLikeEmail(const QString& text);
