/*
 * Turns a profile's locations, or one chosen folder, into paths handed to a sink while the listing
 * still runs. A system scan maps each location into the tree and lists it as launch items, apps or
 * a plain tree; the first two also follow an entry to the files it names. There a path reaches the
 * sink once, even when several locations lead to it. A location whose listing throws is noted as
 * blocked and the next one still runs. Notes on folders, the cap and apps matched by bundle id
 * come back in Collected.
 */
#include "scan/device_scan_collect.h"

#include "scan/device_scan_service.h"
#include "scan/native_path.h"
#include "scan/scan_log.h"
#include "scan/threat_reasons.h"
#include "scan/tree_walk.h"

#include <QFile>
#include <QSet>
#include <sys/stat.h>

namespace scan {
namespace {

QStringList displayAll(const QList<QByteArray>& paths) {
    QStringList out;
    for (const QByteArray& path : paths)
        out.append(displayPath(path));
    return out;
}

// Paths in insertion order, each handed on once.
class FileMap {
public:
    explicit FileMap(FileSink& sink)
        : m_sink(sink) {}
    // With sizeTest the size rule is left to the sink. The first call for a path settles the flag;
    // a later call with another value is dropped as a duplicate.
    void add(const QByteArray& path, bool sizeTest = false) {
        if (m_seen.contains(path)) return;
        m_seen.insert(path);
        m_sink.add(path, sizeTest);
    }
    bool full() { return m_sink.holdsAtLeast(DeviceScanService::fileCap); }

private:
    FileSink& m_sink;
    QSet<QByteArray> m_seen;
};

// The walk's path as a text of its own: the walk reuses its buffer for the next name.
QByteArray copyOf(const QByteArray& path) {
    // Copying the QByteArray itself would only share its data, so the bytes are copied through the
    // pointer.
    return QByteArray(path.constData(), path.size());
}

class Collector {
public:
    Collector(const CollectSetup& setup, FileSink& sink)
        : m_setup(setup)
        , m_tree(*setup.tree)
        , m_files(sink) {}

    std::optional<QByteArray> mapped(const QString& systemPath) const {
        return m_tree.map(QFile::encodeName(systemPath));
    }

    bool isFile(const std::optional<QByteArray>& realPath) const {
        return realPath && m_tree.kind(*realPath) == NodeKind::File;
    }

    // A failed stat gives -1, which callers pass on to isWithinSize like a real size.
    qint64 sizeOf(const QByteArray& realPath) const {
        struct stat info {};
        return m_tree.stat(realPath, info) ? qint64(info.st_size) : -1;
    }

    // A target named by the system's data, already mapped; missing or leaving the root: dropped.
    void addTarget(const std::optional<QByteArray>& realPath) {
        // isFile is false for an empty optional, so it has to come before the dereferences.
        if (isFile(realPath) && DeviceScanService::isWithinSize(sizeOf(*realPath))) m_files.add(*realPath);
    }

    FileExists existsMapped() const {
        // Takes a path as the system names it and looks it up inside the tree, so the profile's
        // questions are answered for the scanned system.
        return [this](const QString& systemPath) { return isFile(mapped(systemPath)); };
    }

    // The files of a listed entry, read through the tree as every other file.
    EntryReader readerOf(const QByteArray& entry) const {
        // An empty inside reads the entry itself; "c" in the entry "/a/b" reads "/a/b/c". The
        // entry is held by reference, so the reader must not outlive the caller's path.
        return [this, &entry](QByteArrayView inside, qint64 limit) {
            return m_tree.read(inside.isEmpty() ? entry : entry + '/' + inside.toByteArray(), limit);
        };
    }

    void addLaunchItemEntry(const QByteArray& path, bool isFile) {
        if (!isFile) return;
        const QString name = displayPath(nativeBasename(path));
        if (m_setup.profile->isLaunchItem(name.toLower())) {
            // The launch item itself is taken at any size; its targets must pass the size rule in
            // addTarget.
            m_files.add(path);
            for (const QString& target : m_setup.profile->launchTargets(name, readerOf(path), existsMapped()))
                addTarget(mapped(target));
        } else if (DeviceScanService::isScannable(nativeBasename(path)) &&
                   DeviceScanService::isWithinSize(sizeOf(path))) {
            // Other files in the folder count too, when their name and size qualify.
            m_files.add(path);
        }
    }

    void addAppEntry(const QByteArray& path, bool isFolder, bool isFile) {
        // An entry that is neither, such as a symbolic link, is passed over.
        if (!isFolder && !isFile) return;
        const QString name = displayPath(nativeBasename(path));
        if (!m_setup.profile->isAppEntry(name.toLower(), isFolder)) return;
        const auto app = m_setup.profile->readApp(name, readerOf(path), existsMapped());
        if (!app) return;
        // A match does not end the entry: the executable is still handed on below.
        if (app->bundleId && m_setup.indicators->matchBundleId(*app->bundleId))
            m_collected.appThreats.append({app->name, ThreatReasons::knownBadApp(), {path}, {}});
        if (!app->executable) return;
        // An absolute path is a system name and needs mapping. A relative one is joined to the
        // entry, whose path is already mapped: "bin/x" in "/Apps/Y" becomes "/Apps/Y/bin/x".
        if (app->executable->startsWith(u'/'))
            addTarget(mapped(*app->executable));
        else
            addTarget(m_tree.keep(path + '/' + QFile::encodeName(*app->executable)));
    }

    void collectLaunchItems(const QByteArray& folder) {
        listFolder(m_tree.openFolder(folder), folder,
                   [this](const QByteArray& path, bool, bool isFile) { addLaunchItemEntry(path, isFile); });
    }

    void collectApps(const QByteArray& folder) {
        listFolder(m_tree.openFolder(folder), folder,
                   [this](const QByteArray& path, bool isFolder, bool isFile) {
                       addAppEntry(path, isFolder, isFile);
                   });
    }

    // Stops before an entry once the map holds the cap of files within size.
    void collectTree(const QByteArray& folder) {
        TreeWalk walk;
        walk.beforeEntry = [&] {
            if (!m_files.full()) return true;
            // Set only when the walk asks about a further entry, so a tree that ends exactly at
            // the cap does not set it here.
            m_collected.capReached = true;
            return false;
        };
        walk.file = [&](const QByteArray& path, QByteArrayView name) {
            if (DeviceScanService::isScannable(name)) m_files.add(copyOf(path), true);
        };
        walkTree(m_tree.openFolder(folder), folder, walk);
        // Reached only when the walk returns; if it throws, run notes the whole location as
        // blocked instead.
        m_collected.unreadableFolders += displayAll(walk.unreadable);
    }

    Collected run() {
        using Kind = ScanLocation::Kind;
        const QList<ScanLocation> locations = m_setup.profile->locations(m_setup.home);
        // Filled by the first location that needs the access, so the probe runs at most once per
        // scan.
        std::optional<bool> fullDiskAccess;
        for (const ScanLocation& location : locations) {
            const std::optional<QByteArray> folder = mapped(location.path);
            if (!folder) continue;
            if (location.kind != Kind::Tree && m_tree.kind(*folder) != NodeKind::Folder) continue;
            if (location.kind == Kind::Tree) {
                try {
                    if (m_tree.kind(*folder) != NodeKind::Folder) continue;
                } catch (const std::exception&) {
                    // A tree whose kind cannot be told is skipped without being noted as blocked.
                    continue;
                }
                if (location.needsFullDiskAccess) {
                    if (!fullDiskAccess) fullDiskAccess = hasFullDiskAccess(m_setup);
                    if (!*fullDiskAccess) {
                        m_collected.blockedFolders.append(displayPath(*folder));
                        continue;
                    }
                }
                // The cap ends trees only; launch items and apps later in the list are still
                // collected.
                if (m_files.full()) {
                    m_collected.capReached = true;
                    continue;
                }
            }
            try {
                switch (location.kind) {
                case Kind::LaunchItems:
                    collectLaunchItems(*folder);
                    break;
                case Kind::Apps:
                    collectApps(*folder);
                    break;
                case Kind::Tree:
                    collectTree(*folder);
                    break;
                }
            } catch (const std::exception& failure) {
                // Files handed on before the failure stay with the sink; only the rest of this
                // location is lost.
                qCInfo(lcScan) << "location blocked:" << displayPath(*folder) << failure.what();
                m_collected.blockedFolders.append(displayPath(*folder));
            }
        }
        // A member is not moved implicitly on return. The move gives the collected lists away, so
        // a Collector serves one run.
        return std::move(m_collected);
    }

private:
    const CollectSetup& m_setup;
    const SystemTree& m_tree;
    FileMap m_files;
    Collected m_collected;
};

} // namespace

Collected collectSystem(const CollectSetup& setup, FileSink& sink) {
    return Collector(setup, sink).run();
}

bool hasFullDiskAccess(const CollectSetup& setup) {
    // Without a home there is no folder to probe, which counts as no access.
    if (!setup.home) return false;
    const auto probe = setup.profile->fullDiskAccessProbe(*setup.home);
    // A profile that names no probe has nothing to gate.
    if (!probe) return true;
    const auto folder = setup.tree->map(QFile::encodeName(*probe));
    if (!folder) return false;
    try {
        // Listing the folder is the test itself; the entries do not matter, so the callback is
        // empty.
        listFolder(setup.tree->openFolder(*folder), *folder, [](const QByteArray&, bool, bool) {});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Works on the real path directly, without a profile or a tree to map through, and adds to the
// sink without FileMap's check for duplicates.
Collected collectFolder(const QByteArray& folder, FileSink& sink) {
    Collected out;
    TreeWalk walk;
    walk.beforeEntry = [&] {
        if (!sink.holdsAtLeast(DeviceScanService::fileCap)) return true;
        out.capReached = true;
        return false;
    };
    walk.file = [&](const QByteArray& path, QByteArrayView name) {
        if (DeviceScanService::isScannable(name)) sink.add(copyOf(path), true);
    };
    try {
        walkTree(folder, true, walk);
    } catch (const std::exception& failure) {
        qCInfo(lcScan) << "folder not listed:" << displayPath(folder) << failure.what();
        // The chosen folder itself failed, so it goes ahead of any subfolders the walk had already
        // noted.
        walk.unreadable.prepend(folder);
    }
    out.unreadableFolders = displayAll(walk.unreadable);
    return out;
}

} // namespace scan
