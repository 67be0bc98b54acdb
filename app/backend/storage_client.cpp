/*
 * Fetches one public object and returns its raw bytes, turning each failed outcome into a
 * StorageException.
 */
#include "backend/storage_client.h"

#include "backend/storage_exception.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

QCoro::Task<QByteArray> StorageClient::getPublicObject(QString path, std::chrono::milliseconds timeout) {
    // The prefix already ends in a slash, so "/a/b.json" would otherwise request
    // "public//a/b.json".
    while (path.startsWith(u'/'))
        path.remove(0, 1);
    const HttpReply reply = co_await m_http.send("GET", u"/storage/v1/object/public/"_s + path, QByteArray(),
                                                 HttpHeaders(), QString(), timeout);
    if (reply.tooLarge) throw StorageException(replyTooLargeText, 0);
    if (reply.transportFailed) throw StorageException(u"connection failed"_s, 0);
    if (reply.status != 200) {
        // A body that is not a JSON object parses to an empty one, leaving the reason phrase as
        // message.
        const QJsonObject body = QJsonDocument::fromJson(reply.body).object();
        QString message = body.value(u"message"_s).toString();
        if (message.isEmpty()) message = reply.reasonPhrase;
        throw StorageException(message, reply.status);
    }
    co_return reply.body;
}
