#pragma once
// A value of outside input has the wrong JSON type where a text, number or list was required.
#include <QString>
#include <exception>
#include <string>

namespace scan {

class TypeError : public std::exception {
public:
    explicit TypeError(QString message)
        : m_message(std::move(message))
        , m_text(("TypeError: " + m_message).toStdString()) {}
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    QString m_message;
    std::string m_text;
};

} // namespace scan
