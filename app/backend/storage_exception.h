#pragma once

#include "platform/pelmora_failure.h"

// A public object could not be fetched: the reply status (0 when unreachable or over time) and a message.
// "StorageException(message: <m>, statusCode: <n>)"
class StorageException : public PelmoraFailure {
public:
    StorageException(QString message, int statusCode);
    const QString& message() const { return error(); }
    int statusCode() const { return *httpStatus(); }
};
