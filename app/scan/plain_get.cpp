#include "scan/plain_get.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>

namespace scan {
namespace {
// An abort finishes the reply and may resume the waiting coroutine inside a slot of the reply's,
// so the reply is deleted later from the event loop, never while that slot runs.
struct DeleteLater {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};
} // namespace

QCoro::Task<PlainReply> plainGet(QNetworkAccessManager& network, QUrl url, std::chrono::milliseconds limit,
                                 BodyCap cap) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    std::unique_ptr<QNetworkReply, DeleteLater> reply(network.get(request));
    BoundedReply* bounded = BoundedReply::attach(reply.get(), cap.maxBytes, limit);
    if (cap.headRule) bounded->setHeadRule(cap.headSize, std::move(cap.headRule));
    co_await reply.get();
    if (bounded->tooLarge()) throw TransportException("reply too large");
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A connection lost after the headers leaves a partial body: that is no reply either.
    const QNetworkReply::NetworkError error = reply->error();
    const bool cutShort = (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
                          error == QNetworkReply::ProtocolFailure;
    if (!status.isValid() || cutShort)
        throw TransportException("no reply from " + url.toDisplayString(QUrl::RemoveQuery).toStdString());
    co_return PlainReply{status.toInt(), bounded->takeBody()};
}

} // namespace scan
