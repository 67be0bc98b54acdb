#pragma once
// Scans the device for known malware without uploading any file: collects candidate files from
// the places of the scan profile (or one folder), hashes them on worker threads, and matches
// paths, digests and application identifiers against the malware database.
#include "scan/device_scan_types.h"
#include "scan/scan_profile.h"

#include <QCoro/QCoroTask>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class MalwareDb;
namespace scan {
class HashRun;
class SystemTree;
} // namespace scan
class ScannerService;

class DeviceScanService {
public:
    struct Options {
        std::shared_ptr<const scan::ScanProfile> profile = scan::ScanProfile::native();
        // Every system location, the home and every absolute target are read below this folder
        // (a mounted volume, a test tree), as the system's bytes; empty for the running system.
        QByteArray root;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    };

    static DeviceScanService& instance();
    DeviceScanService(MalwareDb& db, ScannerService& scanner, Options options);

    QCoro::Task<DeviceScanResult> scanSystem(ScanProgress progress);
    // ScannerException "folder_not_found" for a missing folder.
    QCoro::Task<DeviceScanResult> scanFolder(QString path, ScanProgress progress);
    // The same for a path as the system's bytes (a name that is not UTF-8 stays openable).
    QCoro::Task<DeviceScanResult> scanNativeFolder(QByteArray path, ScanProgress progress);
    // These files alone, by the same rules (a file that has gone is counted as unreadable).
    QCoro::Task<DeviceScanResult> scanNativeFiles(QList<QByteArray> paths);
    QCoro::Task<bool> hasFullDiskAccess();

    static constexpr qint64 sizeLimit = 104857600;
    static constexpr bool isWithinSize(qint64 bytes) { return bytes >= 1 && bytes <= sizeLimit; }
    static constexpr qsizetype fileCap = 6000;
    // Logical processors clamped to 2 … 8.
    static int hashWorkers();

    static std::optional<QString> realHome(const QProcessEnvironment& environment);
    static bool isScannable(QByteArrayView name);
    static bool isScannable(const QString& name) { return isScannable(QByteArrayView(name.toUtf8())); }

    // The screens' texts for a result whose capReached is set.
    static QString systemCapText();
    static QString folderCapText();

private:
    // The system below the root, opened once per scan; std::system_error when the root cannot be opened.
    std::shared_ptr<const scan::SystemTree> systemTree() const;
    QCoro::Task<DeviceScanResult> matchAndName(const scan::HashRun& run);

    MalwareDb& m_db;
    ScannerService& m_scanner;
    Options m_options;
};
