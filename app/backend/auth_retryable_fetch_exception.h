#pragma once

#include "backend/auth_exception.h"

// The auth service could not be reached, answered 5xx, or sent a body past the cap.
// "AuthRetryableFetchException(message: <m>, statusCode: <n>)"
class AuthRetryableFetchException : public AuthException {
public:
    AuthRetryableFetchException(QString message = QStringLiteral("connection failed"), int statusCode = 0);
    bool isRetryable() const override { return true; }
};
