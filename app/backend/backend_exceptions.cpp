/*
 * Builds what the backend's failure types pass to their base, PelmoraFailure: a short error, an
 * HTTP status and a text form naming the type and its fields. Status 0 marks a call without a
 * usable reply, either a failed connection or a body past the cap. The auth types share one
 * protected constructor, so that a subclass can supply its own text form.
 */
#include "backend/auth_exception.h"
#include "backend/auth_retryable_fetch_exception.h"
#include "backend/auth_session_missing_exception.h"
#include "backend/brain_exception.h"
#include "backend/function_exception.h"
#include "backend/postgrest_exception.h"
#include "backend/reply_too_large.h"
#include "backend/storage_exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

using namespace Qt::StringLiterals;

BrainException::BrainException(int status, QString error)
    : PelmoraFailure(error, status, u"BrainException(%1: %2)"_s.arg(QString::number(status), error)) {}

namespace {

// Renders details by the type the variant holds: JSON strings as they are, objects and arrays as
// compact JSON, anything that is neither JSON nor bytes through QVariant's own conversion.
QString detailsText(const QVariant& details) {
    if (details.metaType() == QMetaType::fromType<QJsonValue>()) {
        const QJsonValue value = details.value<QJsonValue>();
        if (value.isString()) return value.toString();
        if (value.isObject())
            return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
        if (value.isArray())
            return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
        if (value.isBool()) return value.toBool() ? u"true"_s : u"false"_s;
        // Six significant digits are kept, so 1234567 appears as 1.23457e+06.
        if (value.isDouble()) return QString::number(value.toDouble());
        // An undefined value is not null and gives an empty text.
        return value.isNull() ? u"null"_s : QString();
    }
    // Only the size of binary details is shown: three bytes give <3 bytes>.
    if (details.metaType() == QMetaType::fromType<QByteArray>())
        return u"<%1 bytes>"_s.arg(details.toByteArray().size());
    return details.toString();
}

const QString connectionFailedText = u"connection failed"_s;

QString functionError(int status, const QVariant& details, const QString& reasonPhrase) {
    // Without a reply only two texts are possible; details other than the too-large text become
    // "connection failed".
    if (status == 0)
        return details.toString() == replyTooLargeText ? replyTooLargeText : connectionFailedText;
    if (details.metaType() == QMetaType::fromType<QJsonValue>()) {
        // A status 429 with {"error":"quota"} gives "quota". JSON that is not an object converts
        // to an empty one, so the lookup finds nothing and the reason phrase is next.
        const QJsonValue error = details.value<QJsonValue>().toObject().value(u"error"_s);
        if (error.isString()) return error.toString();
    }
    if (!reasonPhrase.isEmpty()) return reasonPhrase;
    return u"unknown"_s;
}

} // namespace

// The base is initialized before the members, so details and reasonPhrase are still whole when the
// texts are built and are moved only afterwards.
FunctionException::FunctionException(int status, QVariant details, QString reasonPhrase)
    : PelmoraFailure(functionError(status, details, reasonPhrase), status,
                     u"FunctionException(status: %1, details: %2, reasonPhrase: %3)"_s.arg(
                         QString::number(status), detailsText(details), reasonPhrase))
    , m_details(std::move(details))
    , m_reasonPhrase(std::move(reasonPhrase)) {}

FunctionException FunctionException::connectionFailed() {
    return FunctionException(0, connectionFailedText, QString());
}

// functionError compares the details with this same constant, so the text must be passed unchanged
// to survive.
FunctionException FunctionException::replyTooLarge() {
    return FunctionException(0, replyTooLargeText, QString());
}

// One arg call fills in all values, so a "%2" inside the message stays as it is; chained calls
// would replace it.
AuthException::AuthException(QString message, int statusCode, QString code)
    : AuthException(message, statusCode, code,
                    u"AuthException(message: %1, statusCode: %2, code: %3)"_s.arg(
                        message, QString::number(statusCode), code)) {}

AuthException::AuthException(QString message, int statusCode, QString code, const QString& textForm)
    : PelmoraFailure(std::move(message), statusCode, textForm)
    , m_code(std::move(code)) {}

AuthRetryableFetchException::AuthRetryableFetchException(QString message, int statusCode)
    : AuthException(message, statusCode, QString(),
                    u"AuthRetryableFetchException(message: %1, statusCode: %2)"_s.arg(
                        message, QString::number(statusCode))) {}

// The 400 is set here and not received: getUser, updateUser and refreshSession throw this before
// sending anything.
AuthSessionMissingException::AuthSessionMissingException()
    : AuthException(u"Auth session missing!"_s, 400, u"session_missing"_s,
                    u"AuthSessionMissingException(message: Auth session missing!, statusCode: 400)"_s) {}

// The short error is the code when there is one: code "X1" with message "no row" gives "X1", and
// the message stays in its own field.
PostgrestException::PostgrestException(QString message, QString code, QString details, QString hint,
                                       int status)
    : PelmoraFailure(code.isEmpty() ? message : code, status,
                     u"PostgrestException(message: %1, code: %2, details: %3, hint: %4)"_s.arg(message, code,
                                                                                               details, hint))
    , m_message(std::move(message))
    , m_code(std::move(code))
    , m_details(std::move(details))
    , m_hint(std::move(hint)) {}

PostgrestException PostgrestException::connectionFailed() {
    return PostgrestException(connectionFailedText, QString(), QString(), QString(), 0);
}

PostgrestException PostgrestException::replyTooLarge() {
    return PostgrestException(replyTooLargeText, QString(), QString(), QString(), 0);
}

// The message is copied, not moved, because the text form needs it too and the order in which
// arguments are evaluated is not fixed.
StorageException::StorageException(QString message, int statusCode)
    : PelmoraFailure(
          message, statusCode,
          u"StorageException(message: %1, statusCode: %2)"_s.arg(message, QString::number(statusCode))) {}
