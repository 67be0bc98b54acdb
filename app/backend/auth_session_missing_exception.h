#pragma once

#include "backend/auth_exception.h"

// A call that needs a signed-in user found no session.
// "AuthSessionMissingException(message: Auth session missing!, statusCode: 400)"
class AuthSessionMissingException : public AuthException {
public:
    AuthSessionMissingException();
};
