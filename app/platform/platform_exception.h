#pragma once

#include <QString>
#include <QVariant>

#include <exception>
#include <optional>
#include <string>

// An error answer of a channel call: "PlatformException(code, message, details)".
class PlatformException : public std::exception {
public:
    PlatformException(QString code, std::optional<QString> message = std::nullopt, QVariant details = {});

    const QString& code() const { return m_code; }
    const std::optional<QString>& message() const { return m_message; }
    const QVariant& details() const { return m_details; }
    QString toString() const { return QString::fromStdString(m_text); }
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    QString m_code;
    std::optional<QString> m_message;
    QVariant m_details;
    std::string m_text;
};

// A call that no handler answered, or that its handler declined as not implemented.
class MissingPluginException : public std::exception {
public:
    explicit MissingPluginException(const QString& message);

    QString message() const { return m_message; }
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    QString m_message;
    std::string m_text;
};

// A channel message that is not well-formed, or a value the codec cannot carry.
class MessageCodecException : public std::exception {
public:
    explicit MessageCodecException(const QString& message);

    const char* what() const noexcept override { return m_text.c_str(); }

private:
    std::string m_text;
};

// How a channel value reads in text forms: null as "null", lists and maps as CBOR diagnostics.
QString channelValueText(const QVariant& value);
