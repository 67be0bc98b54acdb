/*
 * Fetches the site's manifest and compares the running build with the entry for this platform.
 * check() settles the build number, makes the request under a time limit and hands the body to
 * readManifest(), which does no network work itself. Transport errors, other HTTP statuses,
 * malformed JSON and wrongly typed values all end as a status of none with the default link.
 */
#include "settings/update_service.h"

#include "backend/brain.h"
#include "platform/app_settings.h"
#include "platform/package_info.h"

#include <QCoroNetworkReply>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace {

// A manifest value of the wrong JSON type.
struct WrongType {};

// An absent or null member counts as build 0, while a wrong type throws and so discards the whole
// entry. Fractions are cut off: 57.9 gives 57.
qint64 readBuild(const QJsonObject& member, const char* key) {
    const QJsonValue value = member.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) return 0;
    if (!value.isDouble()) throw WrongType{};
    const double number = std::trunc(value.toDouble());
    // The limit lies below 2^53, so whole numbers in this range are exact as doubles and the cast
    // cannot overflow.
    if (!std::isfinite(number) || std::abs(number) > 9.0e15) throw WrongType{};
    return qint64(number);
}

std::optional<QString> readText(const QJsonObject& member, const char* key) {
    const QJsonValue value = member.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    if (!value.isString()) throw WrongType{};
    return value.toString();
}

} // namespace

QString updateKindName(UpdateKind kind) {
    switch (kind) {
    case UpdateKind::available:
        return QStringLiteral("available");
    case UpdateKind::mandatory:
        return QStringLiteral("mandatory");
    default:
        return QStringLiteral("none");
    }
}

QVariantMap UpdateStatus::toVariantMap() const {
    // Absent texts are stored as null instead of being left out, so the map has the same four keys
    // for each status.
    return {{QStringLiteral("kind"), updateKindName(kind)},
            {QStringLiteral("url"), url},
            {QStringLiteral("latestName"), latestName ? QVariant(*latestName) : QVariant::fromValue(nullptr)},
            {QStringLiteral("notes"), notes ? QVariant(*notes) : QVariant::fromValue(nullptr)}};
}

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

UpdateStatus UpdateService::readManifest(const QByteArray& body, qint64 appBuild, const QString& platform,
                                         const QString& defaultUrl) {
    const UpdateStatus none = UpdateStatus::noUpdate(defaultUrl);
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject()) return none;
    const QJsonValue memberValue = document.object().value(platform);
    if (memberValue.isUndefined() || memberValue.isNull()) return none;
    if (!memberValue.isObject()) return none;
    const QJsonObject member = memberValue.toObject();
    try {
        const qint64 latestBuild = readBuild(member, "latest_build");
        const qint64 minBuild = readBuild(member, "min_build");
        const std::optional<QString> url = readText(member, "url");
        UpdateStatus status{UpdateKind::none, url && !url->trimmed().isEmpty() ? *url : defaultUrl,
                            readText(member, "latest_name"), readText(member, "notes")};
        // The minimum is tested first, because a build below it is usually below the latest one
        // too. With minimum 40 and latest 50, build 39 is mandatory, 45 is available and 50 gives
        // none.
        if (appBuild < minBuild)
            status.kind = UpdateKind::mandatory;
        else if (appBuild < latestBuild)
            status.kind = UpdateKind::available;
        else
            return none;
        return status;
    } catch (const WrongType&) {
        return none;
    }
}

QCoro::Task<UpdateStatus> UpdateService::check() {
    return check(PackageInfo::instance().buildNumber());
}

QCoro::Task<UpdateStatus> UpdateService::check(QString buildNumber) {
    bool parsed = false;
    qint64 appBuild = buildNumber.toLongLong(&parsed, 10);
    // Build 0 lies below any positive build in the manifest, so an unreadable number can still
    // lead to an update.
    if (!parsed) appBuild = 0;
    QString defaultUrl;
    QString url;
    try {
        defaultUrl = defaultDownloadUrl();
        // The current milliseconds make the address differ between requests, so a cached older
        // manifest does not answer.
        url = manifestUrl() + QStringLiteral("?_=") + QString::number(QDateTime::currentMSecsSinceEpoch());
    } catch (const std::exception&) {
        co_return UpdateStatus::noUpdate(defaultUrl);
    }
    QNetworkRequest request{QUrl(url)};
    QPointer<QNetworkReply> reply = m_network.get(request);
    // A limit for the whole response: a transfer timeout alone would let a slow trickle run on.
    QTimer::singleShot(timeLimit, reply.data(), [reply] {
        // Aborting finishes the reply with an error, which ends the wait below and leads to "no
        // update".
        if (reply) reply->abort();
    });
    // The wrapper is a local variable so that it stays alive while the coroutine is suspended in
    // its wait.
    auto wrapped = qCoro(reply.data());
    co_await wrapped.waitForFinished();
    if (!reply) co_return UpdateStatus::noUpdate(defaultUrl);
    // Deletion is left to the event loop, so the error, status and body can still be read below.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError ||
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        co_return UpdateStatus::noUpdate(defaultUrl);
    co_return readManifest(reply->readAll(), appBuild, Brain::platformName(), defaultUrl);
}
