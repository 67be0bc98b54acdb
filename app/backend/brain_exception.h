#pragma once

#include "platform/pelmora_failure.h"

// The failure of a backend operation: the reply's status (or one the operation chose) and an error code.
// "BrainException(<status>: <error>)"
class BrainException : public PelmoraFailure {
public:
    BrainException(int status, QString error);
    int status() const { return *httpStatus(); }
};
