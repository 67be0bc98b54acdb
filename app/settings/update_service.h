#pragma once

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <chrono>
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

// Learns about new releases from the product web site's manifest. Never fails: any problem on
// the way is "no update".
class UpdateService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds timeLimit{6};

    static UpdateService& instance();

    QCoro::Task<UpdateStatus> check();
    // The same with a given build number text (one that does not parse counts as build 0).
    QCoro::Task<UpdateStatus> check(QString buildNumber);

    static QString manifestUrl();
    static QString defaultDownloadUrl();
    // What a manifest body means for an app of this build on this OS's member.
    static UpdateStatus readManifest(const QByteArray& body, qint64 appBuild, const QString& platform,
                                     const QString& defaultUrl);

private:
    UpdateService() = default;
    QNetworkAccessManager m_network;
};
