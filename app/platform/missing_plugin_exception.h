#pragma once

#include "platform/pelmora_failure.h"

// A call that no handler answered, or that its handler declined as not implemented.
// "MissingPluginException(<message>)"
class MissingPluginException : public PelmoraFailure {
public:
    explicit MissingPluginException(const QString& message);
    const QString& message() const { return error(); }
};
