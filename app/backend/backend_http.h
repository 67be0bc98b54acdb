#pragma once

#include "backend/reply_too_large.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>

// One finished exchange with the backend; transportFailed means no HTTP reply arrived (or it ran over time),
// tooLarge that the body ran past the cap and was dropped unread.
struct HttpReply {
    bool transportFailed = false;
    bool tooLarge = false;
    int status = 0;
    QString reasonPhrase;
    QByteArray contentType;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    QByteArray header(const QByteArray& name) const;
    // The media type without parameters, lower-case ("application/json").
    QByteArray mediaType() const;
};

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// Sends requests below the base URL with the headers every backend service expects.
class BackendHttp {
public:
    BackendHttp(QUrl baseUrl, QString anonKey, QString clientVersion);

    QUrl baseUrl() const { return m_baseUrl; }
    QString anonKey() const { return m_anonKey; }
    // Supplies the signed-in user's access token, or an empty text when nobody is signed in.
    void setAccessTokenSource(std::function<QString()> source) { m_accessToken = std::move(source); }
    QString bearer() const;

    // pathAndQuery is below the base URL ("/auth/v1/token?grant_type=password").
    // An empty bearer uses bearer(). timeout bounds the whole exchange, not only a stall; a zero one is
    // timeLimit(). Never throws for HTTP statuses, transport failures or a body past maxReplyBytes().
    QCoro::Task<HttpReply> send(QByteArray verb, QString pathAndQuery, QByteArray body = {},
                                HttpHeaders extraHeaders = {}, QString bearerToken = {},
                                std::chrono::milliseconds timeout = {});

    static constexpr std::chrono::milliseconds defaultTimeout{30000};
    static constexpr qint64 defaultMaxReplyBytes = 8 * 1024 * 1024;

    // The largest body a reply may have, and the time one exchange may take in all.
    qint64 maxReplyBytes() const { return m_maxReplyBytes; }
    void setMaxReplyBytes(qint64 bytes) { m_maxReplyBytes = bytes; }
    std::chrono::milliseconds timeLimit() const { return m_timeLimit; }
    void setTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }

private:
    QUrl m_baseUrl;
    QString m_anonKey;
    QString m_clientInfo;
    std::function<QString()> m_accessToken;
    qint64 m_maxReplyBytes = defaultMaxReplyBytes;
    std::chrono::milliseconds m_timeLimit = defaultTimeout;
    QNetworkAccessManager m_network;
};
