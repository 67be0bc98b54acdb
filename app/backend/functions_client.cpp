/*
 * Server functions are called with a JSON POST, and the reply body is decoded by its media type
 * into a QVariant. invoke sends, decodes and then judges the status, so success and failure carry
 * the same kind of decoded data. FunctionResponse lets callers test for a JSON object before using
 * it.
 */
#include "backend/functions_client.h"

#include "backend/function_exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

using namespace Qt::StringLiterals;

bool FunctionResponse::isObject() const {
    return data.metaType() == QMetaType::fromType<QJsonValue>() && data.value<QJsonValue>().isObject();
}

QJsonObject FunctionResponse::object() const {
    // Any other body gives an empty object, just as a real {} does; isObject tells them apart.
    return isObject() ? data.value<QJsonValue>().toObject() : QJsonObject();
}

QVariant FunctionsClient::decodeBody(const QByteArray& mediaType, const QByteArray& body) {
    if (mediaType == "application/json" || mediaType.endsWith("+json")) {
        if (body.trimmed().isEmpty()) return QVariant::fromValue(QJsonValue(QString()));
        // A scalar at the top level is JSON too; wrap it to use Qt's document parser.
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson("[" + body + "]", &error);
        // The body true becomes [true] and yields its one element; 1,2 would become an array of
        // two and is kept as text, like a body that does not parse.
        if (error.error == QJsonParseError::NoError && document.array().size() == 1)
            return QVariant::fromValue(document.array().first());
        return QString::fromUtf8(body);
    }
    if (mediaType == "application/octet-stream") return body;
    return QString::fromUtf8(body);
}

QCoro::Task<FunctionResponse> FunctionsClient::invoke(QString name, QJsonObject body) {
    const HttpHeaders headers{{"Content-Type", "application/json"}};
    const HttpReply reply = co_await m_http.send("POST", u"/functions/v1/"_s + name,
                                                 QJsonDocument(body).toJson(QJsonDocument::Compact), headers);
    if (reply.transportFailed) throw FunctionException::connectionFailed();
    // Decoded before the status check because the exception carries the decoded body as its
    // details.
    const QVariant decoded = decodeBody(reply.mediaType(), reply.body);
    if (reply.status < 200 || reply.status > 299)
        throw FunctionException(reply.status, decoded, reply.reasonPhrase);
    co_return FunctionResponse{reply.status, decoded};
}
