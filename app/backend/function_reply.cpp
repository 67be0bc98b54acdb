/*
 * Decodes a reply body by its media type into a QVariant whose held type tells the reader what
 * arrived. JSON that does not parse comes back as text, not as an error.
 */
#include "backend/function_reply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

bool FunctionResponse::isObject() const {
    // The held type is checked first, so text is not converted and mistaken for JSON.
    return data.metaType() == QMetaType::fromType<QJsonValue>() && data.value<QJsonValue>().isObject();
}

QJsonObject FunctionResponse::object() const {
    return isObject() ? data.value<QJsonValue>().toObject() : QJsonObject();
}

QVariant decodeFunctionBody(const QByteArray& mediaType, const QByteArray& body) {
    if (mediaType == "application/json" || mediaType.endsWith("+json")) {
        if (body.trimmed().isEmpty()) return QVariant::fromValue(QJsonValue(QString()));
        // A scalar at the top level is JSON too; wrap it to use Qt's document parser.
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson("[" + body + "]", &error);
        // A body of 1,2 parses once wrapped, as [1,2], but is not one value, so it falls through
        // to text.
        if (error.error == QJsonParseError::NoError && document.array().size() == 1)
            return QVariant::fromValue(document.array().first());
        return QString::fromUtf8(body);
    }
    if (mediaType == "application/octet-stream") return body;
    return QString::fromUtf8(body);
}
