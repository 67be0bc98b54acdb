#pragma once

#include "platform/pelmora_failure.h"

#include <QVariant>

#include <optional>

// An error answer of a channel call; its error is the code.
// "PlatformException(code, message, details)"
class PlatformException : public PelmoraFailure {
public:
    PlatformException(QString code, std::optional<QString> message = std::nullopt, QVariant details = {});

    const QString& code() const { return error(); }
    const std::optional<QString>& message() const { return m_message; }
    const QVariant& details() const { return m_details; }

private:
    std::optional<QString> m_message;
    QVariant m_details;
};

// How a channel value reads in text forms: null as "null", lists and maps as CBOR diagnostics.
QString channelValueText(const QVariant& value);
