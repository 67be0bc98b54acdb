#pragma once

#include "platform/pelmora_failure.h"

#include <QVariant>

// A server function answered outside 200-299, or could not be reached (status 0).
// details holds the decoded reply body: QJsonValue for JSON, QByteArray for octet-stream, QString otherwise.
// Its error is the details' "error" text, else the reason phrase, else "unknown"; "connection failed"
// when unreachable, "reply too large" when the body ran past the cap.
// "FunctionException(status: <n>, details: <details>, reasonPhrase: <phrase>)"
class FunctionException : public PelmoraFailure {
public:
    FunctionException(int status, QVariant details, QString reasonPhrase);
    static FunctionException connectionFailed();
    // The reply's body ran past the cap (status 0, details "reply too large").
    static FunctionException replyTooLarge();

    int status() const { return *httpStatus(); }
    QVariant details() const { return m_details; }
    QString reasonPhrase() const { return m_reasonPhrase; }

private:
    QVariant m_details;
    QString m_reasonPhrase;
};
