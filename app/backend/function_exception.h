#pragma once

#include <QString>
#include <QVariant>
#include <exception>

// A server function answered outside 200-299, or could not be reached (status 0).
// details holds the decoded reply body: QJsonValue for JSON, QByteArray for octet-stream, QString otherwise.
class FunctionException : public std::exception {
public:
    FunctionException(int status, QVariant details, QString reasonPhrase);
    static FunctionException connectionFailed();

    int status() const { return m_status; }
    QVariant details() const { return m_details; }
    QString reasonPhrase() const { return m_reasonPhrase; }
    // "FunctionException(status: <n>, details: <details>, reasonPhrase: <phrase>)"
    QString toString() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    int m_status;
    QVariant m_details;
    QString m_reasonPhrase;
    QByteArray m_what;
};
