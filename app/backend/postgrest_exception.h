#pragma once

#include "platform/pelmora_failure.h"

// A failure of the table API: its error body, or "connection failed" with status 0. Its error is
// the code, or the message when the body has no code.
// "PostgrestException(message: <m>, code: <c>, details: <d>, hint: <h>)"
class PostgrestException : public PelmoraFailure {
public:
    PostgrestException(QString message, QString code, QString details, QString hint, int status);
    static PostgrestException connectionFailed();
    // The reply's body ran past the cap.
    static PostgrestException replyTooLarge();

    QString message() const { return m_message; }
    QString code() const { return m_code; }
    QString details() const { return m_details; }
    QString hint() const { return m_hint; }
    int status() const { return *httpStatus(); }

private:
    QString m_message;
    QString m_code;
    QString m_details;
    QString m_hint;
};
