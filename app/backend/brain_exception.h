#pragma once

#include <QString>
#include <exception>

// The failure of a backend operation: the reply's status (or one the operation chose) and an error code.
class BrainException : public std::exception {
public:
    BrainException(int status, QString error);
    int status() const { return m_status; }
    QString error() const { return m_error; }
    // "BrainException(<status>: <error>)"
    QString toString() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    int m_status;
    QString m_error;
    QByteArray m_what;
};
