#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct DeviceThreat {
    QString name;
    QString reason;
};

struct DeviceScanResult {
    qint64 filesChecked = 0;
    qint64 filesSkipped = 0;
    QList<DeviceThreat> threats;
    QStringList blockedFolders;

    bool clean() const { return threats.isEmpty(); }
};

// (files hashed so far, total files to hash), called on the UI thread after each file.
using ScanProgress = std::function<void(qint64 done, qint64 total)>;
