#pragma once

#include "platform/pelmora_failure.h"

// Input that does not have the expected shape; the message is fixed per rule.
// "FormatException: <message>"
class FormatException : public PelmoraFailure {
public:
    explicit FormatException(QString message);
    const QString& message() const { return error(); }
};
