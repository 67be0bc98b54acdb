#pragma once

#include <QString>
#include <exception>

// A refusal of the auth service: its message, the HTTP status and its error code.
class AuthException : public std::exception {
public:
    AuthException(QString message, int statusCode, QString code);
    QString message() const { return m_message; }
    int statusCode() const { return m_statusCode; }
    QString code() const { return m_code; }
    // Transport failures and 5xx replies may succeed when tried again.
    virtual bool isRetryable() const { return false; }
    // "AuthException(message: <m>, statusCode: <n>, code: <c>)"
    virtual QString toString() const;
    const char* what() const noexcept override { return m_what.constData(); }

protected:
    AuthException(QString message, int statusCode, QString code, const QString& textForm);

private:
    QString m_message;
    int m_statusCode;
    QString m_code;
    QByteArray m_what;
};

// The auth service could not be reached, or answered 5xx.
class AuthRetryableFetchException : public AuthException {
public:
    AuthRetryableFetchException(QString message = QStringLiteral("connection failed"), int statusCode = 0);
    bool isRetryable() const override { return true; }
    // "AuthRetryableFetchException(message: <m>, statusCode: <n>)"
    QString toString() const override;
};

// A call that needs a signed-in user found no session.
class AuthSessionMissingException : public AuthException {
public:
    AuthSessionMissingException();
    QString toString() const override;
};
