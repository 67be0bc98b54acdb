#pragma once
// The product web site's update manifest and what it says to an app of a given build.

#include <QString>
#include <QVariantMap>

#include <optional>

enum class UpdateKind { none, available, mandatory };

struct UpdateStatus {
    UpdateKind kind = UpdateKind::none;
    QString url;
    std::optional<QString> latestName;
    std::optional<QString> notes;

    static UpdateStatus noUpdate(const QString& defaultUrl) { return {UpdateKind::none, defaultUrl, {}, {}}; }
    // The record as QML and the CLI's JSON see it: kind as its name, absent texts as null.
    QVariantMap toVariantMap() const;
    bool operator==(const UpdateStatus&) const = default;
};

QString updateKindName(UpdateKind kind);

// What a manifest body means for an app of this build on this OS's member. A link that is not a web link
// (link_rule::isWebLink) counts as none: the default one stands.
UpdateStatus readUpdateManifest(const QByteArray& body, qint64 appBuild, const QString& platform,
                                const QString& defaultUrl);
