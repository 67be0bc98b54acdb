#include "scan/device_scan_collect.h"

#include "scan/device_scan_service.h"
#include "scan/scan_log.h"

#include <QFile>
#include <filesystem>

namespace fs = std::filesystem;

namespace scan {
namespace {

const QString kKnownBadApp = QStringLiteral("Known-bad app");

fs::path toPath(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}
QString fromPath(const fs::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

// Paths in insertion order; a path already present is ignored.
class FileMap {
public:
    void add(const QString& path) {
        if (!m_seen.contains(path)) {
            m_seen.insert(path);
            m_order.append(path);
        }
    }
    qsizetype size() const { return m_order.size(); }
    QStringList take() { return std::move(m_order); }

private:
    QStringList m_order;
    QSet<QString> m_seen;
};

class Collector {
public:
    explicit Collector(const CollectSetup& setup)
        : m_setup(setup) {}

    QString mapped(const QString& systemPath) const {
        return m_setup.root.isEmpty() || !systemPath.startsWith(u'/') ? systemPath
                                                                      : m_setup.root + systemPath;
    }

    // A regular file, symbolic links resolved; a missing file is no error, any other failure is.
    static bool isRegularFile(const QString& path) {
        std::error_code error;
        const fs::file_status status = fs::status(toPath(path), error);
        if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
            throw fs::filesystem_error("cannot test", toPath(path), error);
        return fs::is_regular_file(status);
    }

    // A folder, symbolic links resolved; a missing one (or a file in its place) is no error.
    static bool isFolder(const QString& path) {
        std::error_code error;
        const fs::file_status status = fs::status(toPath(path), error);
        if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
            throw fs::filesystem_error("cannot test", toPath(path), error);
        return fs::is_directory(status);
    }

    // path is already mapped under the root.
    void addTarget(const QString& path) {
        if (isRegularFile(path) && DeviceScanService::withinSize(path)) m_files.add(path);
    }

    std::function<bool(const QString&)> existsMapped() const {
        return [this](const QString& systemPath) { return isRegularFile(mapped(systemPath)); };
    }

    void collectLaunchItems(const QString& folder) {
        for (const fs::directory_entry& entry : fs::directory_iterator(toPath(folder))) {
            if (entry.symlink_status().type() != fs::file_type::regular) continue;
            const QString path = fromPath(entry.path());
            if (m_setup.profile->isLaunchItem(path.toLower())) {
                m_files.add(path);
                for (const QString& target : m_setup.profile->launchTargets(path, existsMapped()))
                    addTarget(mapped(target));
            } else if (DeviceScanService::isScannable(DeviceScanService::basename(path)) &&
                       DeviceScanService::withinSize(path)) {
                m_files.add(path);
            }
        }
    }

    void collectApps(const QString& folder) {
        for (const fs::directory_entry& entry : fs::directory_iterator(toPath(folder))) {
            const fs::file_type type = entry.symlink_status().type();
            if (type != fs::file_type::directory && type != fs::file_type::regular) continue;
            const QString path = fromPath(entry.path());
            if (!m_setup.profile->isAppEntry(path.toLower(), type == fs::file_type::directory)) continue;
            const auto app = m_setup.profile->readApp(path, existsMapped());
            if (!app) continue;
            if (app->bundleId && m_setup.indicators->matchBundleId(*app->bundleId))
                m_collected.appThreats.append({app->name, kKnownBadApp});
            if (app->executable)
                addTarget(app->executable->startsWith(u'/') ? mapped(*app->executable)
                                                            : path + u'/' + *app->executable);
        }
    }

    // Files skipped for size; stops before an entry once the map holds the cap.
    qint64 collectTree(const QString& folder) {
        qint64 skipped = 0;
        fs::recursive_directory_iterator it(toPath(folder)), end;
        for (; it != end; ++it) {
            if (m_files.size() >= DeviceScanService::fileCap) break;
            if (it->symlink_status().type() != fs::file_type::regular) continue;
            const QString path = fromPath(it->path());
            if (!DeviceScanService::isScannable(DeviceScanService::basename(path))) continue;
            if (DeviceScanService::withinSize(path))
                m_files.add(path);
            else
                ++skipped;
        }
        return skipped;
    }

    Collected run() {
        using Kind = ScanLocation::Kind;
        const QList<ScanLocation> locations = m_setup.profile->locations(m_setup.home);
        std::optional<bool> fullDiskAccess;
        for (const ScanLocation& location : locations) {
            const QString folder = mapped(location.path);
            if (location.kind != Kind::Tree && !isFolder(folder)) continue;
            if (location.kind == Kind::Tree) {
                std::error_code error;
                if (!fs::is_directory(toPath(folder), error)) continue;
                if (location.needsFullDiskAccess) {
                    if (!fullDiskAccess) fullDiskAccess = hasFullDiskAccess(m_setup);
                    if (!*fullDiskAccess) {
                        m_collected.blockedFolders.append(folder);
                        continue;
                    }
                }
                if (m_files.size() >= DeviceScanService::fileCap) continue;
            }
            try {
                switch (location.kind) {
                case Kind::LaunchItems:
                    collectLaunchItems(folder);
                    break;
                case Kind::Apps:
                    collectApps(folder);
                    break;
                case Kind::Tree:
                    m_collected.skipped += collectTree(folder);
                    break;
                }
            } catch (const std::exception& failure) {
                qCInfo(lcScan) << "location blocked:" << folder << failure.what();
                m_collected.blockedFolders.append(folder);
            }
        }
        m_collected.files = m_files.take();
        qCDebug(lcScan) << "collected" << m_collected.files;
        return std::move(m_collected);
    }

private:
    const CollectSetup& m_setup;
    FileMap m_files;
    Collected m_collected;
};

} // namespace

Collected collectSystem(const CollectSetup& setup) {
    return Collector(setup).run();
}

bool hasFullDiskAccess(const CollectSetup& setup) {
    if (!setup.home) return false;
    const auto probe = setup.profile->fullDiskAccessProbe(*setup.home);
    if (!probe) return true;
    const QString folder = setup.root.isEmpty() ? *probe : setup.root + *probe;
    std::error_code error;
    if (!fs::exists(toPath(folder), error)) return false;
    fs::directory_iterator listing(toPath(folder), error);
    return !error;
}

Collected collectFolder(const QString& folder) {
    Collected out;
    std::error_code error;
    fs::recursive_directory_iterator it(toPath(folder), error), end;
    for (; !error && it != end; it.increment(error)) {
        if (it->symlink_status().type() != fs::file_type::regular) continue;
        const QString path = fromPath(it->path());
        if (!DeviceScanService::isScannable(DeviceScanService::basename(path))) continue;
        if (!DeviceScanService::withinSize(path)) {
            ++out.skipped;
            continue;
        }
        out.files.append(path);
        if (out.files.size() >= DeviceScanService::fileCap) break;
    }
    if (error)
        qCInfo(lcScan) << "folder listing ended early:" << folder << QString::fromStdString(error.message());
    return out;
}

} // namespace scan
