#pragma once
// Collecting the files of a device scan. Blocking file-system work, run off the UI thread; paths
// stay the system's bytes, listings never follow symbolic links and take only regular files.
// Each file is handed to the sink as soon as it is taken, so hashing runs beside the walk; the
// size rule of a tree's files is the sink's.
#include "scan/device_scan_types.h"
#include "scan/file_sink.h"
#include "scan/indicators.h"
#include "scan/scan_profile.h"
#include "scan/system_tree.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace scan {

struct Collected {
    QList<DeviceThreat> appThreats;
    QStringList blockedFolders;
    QStringList unreadableFolders;
    bool capReached = false;
};

struct CollectSetup {
    std::shared_ptr<const ScanProfile> profile;
    std::shared_ptr<const SystemTree> tree; // every file of the system is read through it
    std::optional<QString> home;            // as the system names it
    std::shared_ptr<const Indicators> indicators;
};

// Locations of the profile, in order, with the Full Disk Access gate and the file cap.
Collected collectSystem(const CollectSetup& setup, FileSink& sink);
// One folder's tree; an unreadable subfolder is reported and its siblings still listed.
Collected collectFolder(const QByteArray& folder, FileSink& sink);
bool hasFullDiskAccess(const CollectSetup& setup);

} // namespace scan
