/*
 * Turns the bytes of an update manifest into an UpdateStatus for one build on one platform.
 * readUpdateManifest() picks the platform's member, reads its fields through the two typed readers
 * and compares build numbers. The readers throw WrongType, which is caught in the same function,
 * so bad content ends as "no update" with the default link and not as an error for the caller.
 */
#include "settings/update_manifest.h"

#include "platform/link_rule.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <cmath>

namespace {

// A manifest value of the wrong JSON type.
struct WrongType {};

// A missing or null number reads as 0, which asks nothing of an app with a build of 0 or more.
// Fractions are cut, so 42.9 gives 42. The limit lies just under 2^53, where a double still holds
// whole numbers exactly, and it keeps the cast in range.
qint64 readBuild(const QJsonObject& member, const char* key) {
    const QJsonValue value = member.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) return 0;
    if (!value.isDouble()) throw WrongType{};
    const double number = std::trunc(value.toDouble());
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
    // An absent text is stored as an explicit null; an empty QVariant would reach QML as
    // undefined.
    return {{QStringLiteral("kind"), updateKindName(kind)},
            {QStringLiteral("url"), url},
            {QStringLiteral("latestName"), latestName ? QVariant(*latestName) : QVariant::fromValue(nullptr)},
            {QStringLiteral("notes"), notes ? QVariant(*notes) : QVariant::fromValue(nullptr)}};
}

UpdateStatus readUpdateManifest(const QByteArray& body, qint64 appBuild, const QString& platform,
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
        const bool usable = url && link_rule::isWebLink(QUrl(url->trimmed(), QUrl::StrictMode));
        UpdateStatus status{UpdateKind::none, usable ? *url : defaultUrl, readText(member, "latest_name"),
                            readText(member, "notes")};
        // The minimum is tested first, as a build below it is usually below the latest too. With
        // min 12 and latest 15, build 10 is mandatory, 13 is available and 15 gets none, without
        // the manifest's link or texts.
        if (appBuild < minBuild)
            status.kind = UpdateKind::mandatory;
        else if (appBuild < latestBuild)
            status.kind = UpdateKind::available;
        else
            return none;
        return status;
    } catch (const WrongType&) {
        // One field of the wrong type discards the whole member, even when the build numbers were
        // readable.
        return none;
    }
}
