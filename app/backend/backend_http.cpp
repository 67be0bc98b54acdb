/*
 * Turns a request description into one HTTP exchange and sorts its outcome into an HttpReply.
 * send() builds the URL and headers, lets a BoundedReply collect the body under a size cap and a
 * time limit, then reports an oversized body, a transport failure or a normal reply. Callers test
 * the two failure flags before reading status or body, because these outcomes come back as data,
 * not as exceptions.
 */
#include "backend/backend_http.h"

#include "platform/bounded_reply.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

QByteArray HttpReply::header(const QByteArray& name) const {
    // The first match wins, so a repeated header yields its earliest value.
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

QByteArray HttpReply::mediaType() const {
    QByteArray type = contentType;
    const qsizetype semicolon = type.indexOf(';');
    if (semicolon >= 0) type.truncate(semicolon);
    return type.trimmed().toLower();
}

BackendHttp::BackendHttp(QUrl baseUrl, QString anonKey, QString clientVersion)
    : m_baseUrl(std::move(baseUrl))
    , m_anonKey(std::move(anonKey))
    , m_clientInfo(QStringLiteral("pelmora-vpn/") + clientVersion) {}

QString BackendHttp::bearer() const {
    // The source is asked on each call, so a renewed token is used without telling this object.
    const QString token = m_accessToken ? m_accessToken() : QString();
    return token.isEmpty() ? m_anonKey : token;
}

QCoro::Task<HttpReply> BackendHttp::send(QByteArray verb, QString pathAndQuery, QByteArray body,
                                         HttpHeaders extraHeaders, QString bearerToken,
                                         std::chrono::milliseconds timeout) {
    QUrl url = m_baseUrl;
    // "/auth/v1/token?grant_type=password" splits into a path and "grant_type=password"; left in
    // the path, the '?' would be percent-encoded.
    const qsizetype question = pathAndQuery.indexOf(u'?');
    url.setPath(url.path() + (question >= 0 ? pathAndQuery.left(question) : pathAndQuery));
    if (question >= 0) url.setQuery(pathAndQuery.mid(question + 1), QUrl::StrictMode);

    if (timeout <= std::chrono::milliseconds::zero()) timeout = m_timeLimit;
    QNetworkRequest request(url);
    // A 3xx comes back as an ordinary status, so the key and bearer headers are not resent to
    // another address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(static_cast<int>(timeout.count()));
    request.setRawHeader("apikey", m_anonKey.toUtf8());
    request.setRawHeader("Authorization",
                         "Bearer " + (bearerToken.isEmpty() ? bearer() : bearerToken).toUtf8());
    request.setRawHeader("X-Client-Info", m_clientInfo.toUtf8());
    // Set last, so an extra header replaces one of the same name set above.
    for (const auto& [name, value] : extraHeaders)
        request.setRawHeader(name, value);

    QNetworkReply* reply = m_network.sendCustomRequest(request, verb, body);
    BoundedReply* bounded = BoundedReply::attach(reply, m_maxReplyBytes, timeout);
    co_await reply;

    HttpReply result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Tested first: the body stays empty here, and a missing status becomes 0.
    if (bounded->tooLarge()) {
        result.tooLarge = true;
        result.status = status.toInt();
    } else if (!status.isValid()) {
        result.transportFailed = true;
    } else {
        result.status = status.toInt();
        result.reasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        result.contentType = reply->rawHeader("Content-Type");
        result.body = bounded->takeBody();
        for (const auto& pair : reply->rawHeaderPairs())
            result.headers.append(pair);
        // An HTTP status with a cut-off body is still a transport failure.
        if (reply->error() == QNetworkReply::OperationCanceledError ||
            reply->error() == QNetworkReply::RemoteHostClosedError)
            result.transportFailed = true;
    }
    reply->deleteLater();
    co_return result;
}
