#pragma once

#include <QString>
#include <exception>

// A failure of the table API: its error body, or "connection failed" with status 0.
class PostgrestException : public std::exception {
public:
    PostgrestException(QString message, QString code, QString details, QString hint, int status);
    static PostgrestException connectionFailed();

    QString message() const { return m_message; }
    QString code() const { return m_code; }
    QString details() const { return m_details; }
    QString hint() const { return m_hint; }
    int status() const { return m_status; }
    // "PostgrestException(message: <m>, code: <c>, details: <d>, hint: <h>)"
    QString toString() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QString m_code;
    QString m_details;
    QString m_hint;
    int m_status;
    QByteArray m_what;
};
