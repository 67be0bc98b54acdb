#pragma once
// Collecting the files of a device scan. Blocking file-system work, run off the UI thread;
// listings never follow symbolic links and take only regular files.
#include "scan/device_scan_types.h"
#include "scan/indicators.h"
#include "scan/scan_profile.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace scan {

struct Collected {
    QStringList files;
    qint64 skipped = 0;
    QList<DeviceThreat> appThreats;
    QStringList blockedFolders;
};

struct CollectSetup {
    std::shared_ptr<const ScanProfile> profile;
    QString root;
    std::optional<QString> home; // as the system names it
    std::shared_ptr<const Indicators> indicators;
};

// Locations of the profile, in order, with the Full Disk Access gate and the file cap.
Collected collectSystem(const CollectSetup& setup);
// One folder's tree; listing errors end the listing and keep what was found.
Collected collectFolder(const QString& folder);
bool hasFullDiskAccess(const CollectSetup& setup);

} // namespace scan
