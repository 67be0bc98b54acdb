#pragma once

#include "settings/update_manifest.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

#include <chrono>

// Learns about new releases from the product web site's manifest. Never fails: any problem on
// the way is "no update".
class UpdateService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds timeLimit{6};
    // A longer manifest is not read on: the check answers none.
    static constexpr qint64 maxManifestBytes = 256 * 1024;

    static UpdateService& instance();

    QCoro::Task<UpdateStatus> check();
    // The same with a given build number text (one that does not parse counts as build 0).
    QCoro::Task<UpdateStatus> check(QString buildNumber);

    static QString manifestUrl();
    static QString defaultDownloadUrl();

private:
    UpdateService() = default;
    QNetworkAccessManager m_network;
};
