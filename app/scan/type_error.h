#pragma once
// A value of outside input has the wrong JSON type where a text, number or list was required.
#include "platform/pelmora_failure.h"

namespace scan {

// Its error is "type_error"; "TypeError: <message>"
class TypeError : public PelmoraFailure {
public:
    explicit TypeError(QString message)
        : PelmoraFailure(QStringLiteral("type_error"), std::nullopt, QStringLiteral("TypeError: ") + message)
        , m_message(std::move(message)) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace scan
