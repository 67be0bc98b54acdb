#include "backend/auth_exception.h"
#include "backend/brain_exception.h"
#include "records/format_exception.h"
#include "backend/function_exception.h"
#include "backend/storage_exception.h"
#include "backend/postgrest_exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

BrainException::BrainException(int status, QString error)
    : m_status(status)
    , m_error(std::move(error))
    , m_what(toString().toUtf8()) {}

QString BrainException::toString() const {
    return QStringLiteral("BrainException(%1: %2)").arg(QString::number(m_status), m_error);
}

static QString detailsText(const QVariant& details) {
    if (details.metaType() == QMetaType::fromType<QJsonValue>()) {
        const QJsonValue value = details.value<QJsonValue>();
        if (value.isString()) return value.toString();
        if (value.isObject())
            return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
        if (value.isArray())
            return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
        if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        if (value.isDouble()) return QString::number(value.toDouble());
        return value.isNull() ? QStringLiteral("null") : QString();
    }
    if (details.metaType() == QMetaType::fromType<QByteArray>())
        return QStringLiteral("<%1 bytes>").arg(details.toByteArray().size());
    return details.toString();
}

FunctionException::FunctionException(int status, QVariant details, QString reasonPhrase)
    : m_status(status)
    , m_details(std::move(details))
    , m_reasonPhrase(std::move(reasonPhrase))
    , m_what(toString().toUtf8()) {}

FunctionException FunctionException::connectionFailed() {
    return FunctionException(0, QStringLiteral("connection failed"), QString());
}

QString FunctionException::toString() const {
    return QStringLiteral("FunctionException(status: %1, details: %2, reasonPhrase: %3)")
        .arg(QString::number(m_status), detailsText(m_details), m_reasonPhrase);
}

AuthException::AuthException(QString message, int statusCode, QString code)
    : AuthException(message, statusCode, code,
                    QStringLiteral("AuthException(message: %1, statusCode: %2, code: %3)")
                        .arg(message, QString::number(statusCode), code)) {}

AuthException::AuthException(QString message, int statusCode, QString code, const QString& textForm)
    : m_message(std::move(message))
    , m_statusCode(statusCode)
    , m_code(std::move(code))
    , m_what(textForm.toUtf8()) {}

QString AuthException::toString() const {
    return QString::fromUtf8(m_what);
}

AuthRetryableFetchException::AuthRetryableFetchException(QString message, int statusCode)
    : AuthException(message, statusCode, QString(),
                    QStringLiteral("AuthRetryableFetchException(message: %1, statusCode: %2)")
                        .arg(message, QString::number(statusCode))) {}

QString AuthRetryableFetchException::toString() const {
    return QString::fromUtf8(what());
}

AuthSessionMissingException::AuthSessionMissingException()
    : AuthException(
          QStringLiteral("Auth session missing!"), 400, QStringLiteral("session_missing"),
          QStringLiteral("AuthSessionMissingException(message: Auth session missing!, statusCode: 400)")) {}

QString AuthSessionMissingException::toString() const {
    return QString::fromUtf8(what());
}

PostgrestException::PostgrestException(QString message, QString code, QString details, QString hint,
                                       int status)
    : m_message(std::move(message))
    , m_code(std::move(code))
    , m_details(std::move(details))
    , m_hint(std::move(hint))
    , m_status(status)
    , m_what(toString().toUtf8()) {}

PostgrestException PostgrestException::connectionFailed() {
    return PostgrestException(QStringLiteral("connection failed"), QString(), QString(), QString(), 0);
}

QString PostgrestException::toString() const {
    return QStringLiteral("PostgrestException(message: %1, code: %2, details: %3, hint: %4)")
        .arg(m_message, m_code, m_details, m_hint);
}

StorageException::StorageException(QString message, int statusCode)
    : m_message(std::move(message))
    , m_statusCode(statusCode)
    , m_what(toString().toUtf8()) {}

QString StorageException::toString() const {
    return QStringLiteral("StorageException(message: %1, statusCode: %2)")
        .arg(m_message, QString::number(m_statusCode));
}

FormatException::FormatException(QString message)
    : m_message(std::move(message))
    , m_what(toString().toUtf8()) {}

QString FormatException::toString() const {
    return QStringLiteral("FormatException: ") + m_message;
}
