#pragma once
#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <functional>

struct DeviceThreat {
    QString name;
    QString reason;
    // Every place the threat was found, in collection order, as the system's bytes: the copies of
    // one digest are one threat.
    QList<QByteArray> nativePaths;
    // The digest that made it a threat; empty when a path or an application identifier did.
    QString sha256;

    // The places as displayPath shows them.
    QStringList paths() const;
};

Q_DECLARE_METATYPE(DeviceThreat)

struct DeviceScanResult {
    qint64 filesChecked = 0;
    qint64 filesSkipped = 0;
    QList<DeviceThreat> threats;
    QStringList blockedFolders;
    // Subfolders that could not be listed (their files were not looked at), as displayPath shows them.
    QStringList unreadableFolders;
    // Files that were listed but could not be opened or read to their end, as displayPath shows
    // them, in collection order: counted as checked and skipped, never as clean.
    QStringList unreadableFiles;
    // The file cap stopped the listing before everything was looked at.
    bool capReached = false;

    bool clean() const { return threats.isEmpty(); }
};

// (files hashed so far, total files to hash), called on the UI thread once the total is known,
// at most about 30 times a second, last with (total, total); never when there is nothing to hash.
using ScanProgress = std::function<void(qint64 done, qint64 total)>;
