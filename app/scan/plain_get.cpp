#include "scan/plain_get.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace scan {
namespace {
// The limit covers the whole exchange, not only a stall between two packets. The abort finishes
// the reply and resumes the waiting coroutine inside the timer's slot, so the reply is deleted
// later from the event loop, never while that slot runs.
void abortAfter(QNetworkReply* reply, std::chrono::milliseconds limit) {
    QTimer::singleShot(limit, reply, [guard = QPointer<QNetworkReply>(reply)] {
        if (guard && guard->isRunning()) guard->abort();
    });
}

struct DeleteLater {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};
} // namespace

QCoro::Task<PlainReply> plainGet(QNetworkAccessManager& network, QUrl url, std::chrono::milliseconds limit) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    std::unique_ptr<QNetworkReply, DeleteLater> reply(network.get(request));
    abortAfter(reply.get(), limit);
    co_await reply.get();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A connection lost after the headers leaves a partial body: that is no reply either.
    const QNetworkReply::NetworkError error = reply->error();
    const bool cutShort = (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
                          error == QNetworkReply::ProtocolFailure;
    if (!status.isValid() || cutShort)
        throw TransportException("no reply from " + url.toDisplayString(QUrl::RemoveQuery).toStdString());
    co_return PlainReply{status.toInt(), reply->readAll()};
}

} // namespace scan
