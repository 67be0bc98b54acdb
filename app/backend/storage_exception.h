#pragma once

#include <QString>
#include <exception>

// A public object could not be fetched: the reply status (0 when unreachable or over time) and a message.
class StorageException : public std::exception {
public:
    StorageException(QString message, int statusCode);
    QString message() const { return m_message; }
    int statusCode() const { return m_statusCode; }
    // "StorageException(message: <m>, statusCode: <n>)"
    QString toString() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    int m_statusCode;
    QByteArray m_what;
};
