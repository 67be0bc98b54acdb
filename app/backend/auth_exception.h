#pragma once

#include "platform/pelmora_failure.h"

// A refusal of the auth service: its message (the failure's error), the HTTP status and its error code.
// "AuthException(message: <m>, statusCode: <n>, code: <c>)"
class AuthException : public PelmoraFailure {
public:
    AuthException(QString message, int statusCode, QString code);
    const QString& message() const { return error(); }
    int statusCode() const { return *httpStatus(); }
    QString code() const { return m_code; }
    // Transport failures and 5xx replies may succeed when tried again.
    virtual bool isRetryable() const { return false; }

protected:
    AuthException(QString message, int statusCode, QString code, const QString& textForm);

private:
    QString m_code;
};
