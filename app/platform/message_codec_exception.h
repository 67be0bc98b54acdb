#pragma once

#include "platform/pelmora_failure.h"

// A channel message that is not well-formed, or a value the codec cannot carry.
// "MessageCodecException(<message>)"
class MessageCodecException : public PelmoraFailure {
public:
    explicit MessageCodecException(const QString& message);
};
