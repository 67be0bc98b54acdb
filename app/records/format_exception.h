#pragma once

#include <QString>
#include <exception>

// Input that does not have the expected shape; the message is fixed per rule.
class FormatException : public std::exception {
public:
    explicit FormatException(QString message);
    QString message() const { return m_message; }
    // "FormatException: <message>"
    QString toString() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};
