/*
 * Fetches the version manifest from the configured site and turns it into an UpdateStatus. A check
 * reads the build number, requests the manifest under a size and a time limit, and passes the body
 * with both to readUpdateManifest(). A failed request, a status other than 200 or an oversized
 * body ends in noUpdate() with the default download page.
 */
#include "settings/update_service.h"

#include "backend/brain.h"
#include "platform/app_settings.h"
#include "platform/bounded_reply.h"
#include "platform/package_info.h"

#include <QCoroNetworkReply>
#include <QDateTime>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

UpdateService& UpdateService::instance() {
    static UpdateService* const service = new UpdateService;
    return *service;
}

QString UpdateService::manifestUrl() {
    return AppSettings::instance().siteUrl() + QStringLiteral("/version.json");
}

QString UpdateService::defaultDownloadUrl() {
    return AppSettings::instance().siteUrl() + QStringLiteral("/#download");
}

QCoro::Task<UpdateStatus> UpdateService::check() {
    return check(PackageInfo::instance().buildNumber());
}

// Taken by value: the coroutine keeps its own copy, which outlives the caller's string across the
// wait.
QCoro::Task<UpdateStatus> UpdateService::check(QString buildNumber) {
    bool parsed = false;
    qint64 appBuild = buildNumber.toLongLong(&parsed, 10);
    if (!parsed) appBuild = 0;
    QString defaultUrl;
    QString url;
    try {
        defaultUrl = defaultDownloadUrl();
        // The millisecond timestamp makes the URL differ between checks, so a cache does not
        // answer with an old manifest.
        url = manifestUrl() + QStringLiteral("?_=") + QString::number(QDateTime::currentMSecsSinceEpoch());
    } catch (const std::exception&) {
        // defaultUrl is still empty here when defaultDownloadUrl() was the call that threw.
        co_return UpdateStatus::noUpdate(defaultUrl);
    }
    QNetworkRequest request{QUrl(url)};
    QPointer<QNetworkReply> reply = m_network.get(request);
    // A limit for the whole response: a transfer timeout alone would let a slow trickle run on.
    QPointer<BoundedReply> bounded = BoundedReply::attach(reply.data(), maxManifestBytes, timeLimit);
    auto wrapped = qCoro(reply.data());
    co_await wrapped.waitForFinished();
    // Both are QPointers because either object may be destroyed during the wait.
    if (!reply || !bounded) co_return UpdateStatus::noUpdate(defaultUrl);
    reply->deleteLater();
    if (bounded->tooLarge() || reply->error() != QNetworkReply::NoError ||
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        co_return UpdateStatus::noUpdate(defaultUrl);
    co_return readUpdateManifest(bounded->takeBody(), appBuild, Brain::platformName(), defaultUrl);
}
