/*
 * Posts a JSON object to a named server function and returns the decoded reply, raising
 * FunctionException for everything else.
 */
#include "backend/functions_client.h"

#include "backend/function_exception.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

QVariant FunctionsClient::decodeBody(const QByteArray& mediaType, const QByteArray& body) {
    return decodeFunctionBody(mediaType, body);
}

QCoro::Task<FunctionResponse> FunctionsClient::invoke(QString name, QJsonObject body) {
    const HttpHeaders headers{{"Content-Type", "application/json"}};
    const HttpReply reply = co_await m_http.send("POST", u"/functions/v1/"_s + name,
                                                 QJsonDocument(body).toJson(QJsonDocument::Compact), headers);
    // Both flags come before the status, since an oversized or cut-off reply can still carry 200.
    if (reply.tooLarge) throw FunctionException::replyTooLarge();
    if (reply.transportFailed) throw FunctionException::connectionFailed();
    // Decoded ahead of the status check so that the exception carries the error body as well.
    const QVariant decoded = decodeBody(reply.mediaType(), reply.body);
    if (reply.status < 200 || reply.status > 299)
        throw FunctionException(reply.status, decoded, reply.reasonPhrase);
    co_return FunctionResponse{reply.status, decoded};
}
