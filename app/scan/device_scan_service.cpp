/*
 * Each scan keeps one order: wait for the malware database, fill a hash run with candidate files,
 * wait for the run to finish, then match its files. The scans differ in what fills the run (the
 * system's places, one folder or a given list) and share matchAndName, which turns path and digest
 * matches into threats and asks the scanner service for their reasons. The scanning coroutine
 * holds the run in a scope object, while collecting workers get a bare pointer to it. What the
 * collector itself found, such as unreadable folders, is copied into the result after matching.
 */
#include "scan/device_scan_service.h"

#include "scan/device_scan_collect.h"
#include "scan/hash_run_scope.h"
#include "scan/long_path.h"
#include "scan/malware_db.h"
#include "scan/native_path.h"
#include "scan/scan_log.h"
#include "scan/scanner_exception.h"
#include "scan/scanner_service.h"
#include "scan/system_tree.h"
#include "scan/threat_reasons.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QFile>
#include <QHash>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <array>
#include <string_view>
#include <sys/stat.h>

namespace {

const QString kFolderNotFound = QStringLiteral("folder_not_found");

// Sorted, for a binary search without allocation: the scan asks this of every file it lists.
constexpr std::array<std::string_view, 49> kScannableExtensions{
    "7z",   "ace", "apk",  "app",   "bat", "bin",  "cab",  "cmd",  "com", "command", "dll", "dmg", "doc",
    "docm", "dot", "dotm", "dylib", "elf", "exe",  "gz",   "hta",  "iso", "jar",     "js",  "jse", "msi",
    "pdf",  "php", "pkg",  "pl",    "ppt", "pptm", "ps1",  "py",   "rar", "rb",      "rtf", "scr", "sh",
    "so",   "sys", "tar",  "vbs",   "wsf", "xls",  "xlsb", "xlsm", "xlt", "zip"};
// An extension added out of order stops the build here. So does an array size larger than the
// list, because the empty entries at the end would sort before "7z".
static_assert(std::is_sorted(kScannableExtensions.begin(), kScannableExtensions.end()));

// Workers share one pool so that concurrent scans together stay within the worker count.
QThreadPool& hashPool() {
    // Built on first use and never deleted, so no pool destructor runs while the program exits.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(DeviceScanService::hashWorkers());
        return p;
    }();
    return *pool;
}

struct CollectOutcome {
    scan::Collected collected;
    QString error;
};

// Lambdas are made outside the coroutines: GCC 12 miscompiles captures inside a coroutine body.
QFuture<CollectOutcome> startCollectSystem(scan::CollectSetup setup, scan::HashRun* run) {
    // The setup is copied into the worker, but the run is only pointed to, so the caller must keep
    // it alive until the future is done. A failure comes back as text instead of an exception,
    // which lets scanSystem finish the run before it throws.
    return QtConcurrent::run([setup, run] {
        try {
            return CollectOutcome{scan::collectSystem(setup, *run), {}};
        } catch (const std::exception& failure) {
            return CollectOutcome{{}, QString::fromUtf8(failure.what())};
        }
    });
}

QFuture<scan::Collected> startCollectFolder(QByteArray path, scan::HashRun* run) {
    return QtConcurrent::run([path, run] { return scan::collectFolder(path, *run); });
}

QFuture<bool> startFullDiskAccessProbe(scan::CollectSetup setup) {
    return QtConcurrent::run([setup] { return scan::hasFullDiskAccess(setup); });
}

// Without a tree (a folder's tree) every file was listed as a regular file, so a link in its place
// was put there after the listing and is not followed.
std::unique_ptr<scan::HashRun> startHashRun(ScanProgress progress,
                                            std::shared_ptr<const scan::SystemTree> tree) {
    return std::make_unique<scan::HashRun>(hashPool(), DeviceScanService::hashWorkers(), std::move(progress),
                                           std::move(tree));
}

// A server name that is empty or blank names nothing.
QString reasonOf(const std::optional<QString>& signature) {
    return signature && !signature->trimmed().isEmpty() ? *signature : ThreatReasons::knownMalware();
}

// The file pointer refers to an entry of the run's list, so a hit must not outlive the run. The
// digest text stays empty for a path match whose file could not be hashed.
struct Hit {
    const scan::HashedFile* file;
    QString sha256;
    bool byPath = false;
    // Further files with the same digest.
    QList<QByteArray> copies = {};
};

} // namespace

DeviceScanService& DeviceScanService::instance() {
    static DeviceScanService* service =
        new DeviceScanService(MalwareDb::instance(), ScannerService::instance(), Options{});
    return *service;
}

DeviceScanService::DeviceScanService(MalwareDb& db, ScannerService& scanner, Options options)
    : m_db(db)
    , m_scanner(scanner)
    , m_options(std::move(options)) {}

int DeviceScanService::hashWorkers() {
    // One logical processor still gives 2 workers, and 16 give 8.
    return std::clamp(QThread::idealThreadCount(), 2, 8);
}

std::optional<QString> DeviceScanService::realHome(const QProcessEnvironment& environment) {
    // A HOME that is set but empty still wins over USERPROFILE; the USER fallback below then
    // applies.
    QString home = environment.contains(QStringLiteral("HOME"))
                       ? environment.value(QStringLiteral("HOME"))
                       : environment.value(QStringLiteral("USERPROFILE"));
    // Inside an app container HOME points into the container:
    // "/Users/ann/Library/Containers/x/Data" is cut back to "/Users/ann". The search starts at
    // index 1, so a match at the very start cannot cut the path to nothing.
    const qsizetype container = home.indexOf(QStringLiteral("/Library/Containers/"), 1);
    if (container > 0) home.truncate(container);
    const QString user = environment.value(QStringLiteral("USER"));
    if (home.isEmpty() && !user.isEmpty()) home = QStringLiteral("/Users/") + user;
    if (home.isEmpty()) return std::nullopt;
    return home;
}

// Hidden names are refused and names without a dot accepted. Otherwise the last extension decides:
// "a.tar.gz" is looked up as "gz", and "a." has an empty extension, which is not in the list.
bool DeviceScanService::isScannable(QByteArrayView name) {
    if (name.startsWith('.')) return false;
    const qsizetype dot = name.lastIndexOf('.');
    if (dot < 0) return true;
    const QByteArrayView extension = name.sliced(dot + 1);
    char lower[8];
    // The longest listed extension, "command", has 7 characters, so nothing that overflows the
    // buffer could match. A listed extension of more than 8 characters would need a larger buffer.
    if (extension.size() > qsizetype(sizeof lower)) return false;
    for (qsizetype i = 0; i < extension.size(); ++i) {
        const char c = extension[i];
        lower[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    return std::binary_search(kScannableExtensions.begin(), kScannableExtensions.end(),
                              std::string_view(lower, std::size_t(extension.size())));
}

QStringList DeviceThreat::paths() const {
    QStringList shown;
    shown.reserve(nativePaths.size());
    for (const QByteArray& path : nativePaths)
        shown.append(scan::displayPath(path));
    return shown;
}

QString DeviceScanService::systemCapText() {
    return QCoreApplication::translate(
        "DeviceScanService", "Stopped after 6000 files — scan a specific folder to check the rest.");
}

QString DeviceScanService::folderCapText() {
    return QCoreApplication::translate("DeviceScanService",
                                       "Stopped after 6000 files — scan a smaller folder to check the rest.");
}

QCoro::Task<bool> DeviceScanService::hasFullDiskAccess() {
    std::shared_ptr<const scan::SystemTree> tree;
    try {
        // A root that cannot be opened is answered with false here, whereas scanSystem lets the
        // same exception reach its caller.
        tree = systemTree();
    } catch (const std::exception& failure) {
        qCInfo(lcScan) << "no access to the root:" << failure.what();
        co_return false;
    }
    scan::CollectSetup setup{m_options.profile, tree, realHome(m_options.environment), nullptr};
    co_return co_await startFullDiskAccessProbe(setup);
}

std::shared_ptr<const scan::SystemTree> DeviceScanService::systemTree() const {
    return std::make_shared<const scan::SystemTree>(m_options.root);
}

QCoro::Task<DeviceScanResult> DeviceScanService::scanSystem(ScanProgress progress) {
    // The database has to be loaded before its indicators are read for the setup below, and before
    // matchAndName takes the filter.
    co_await m_db.ensureLoaded();
    // The collector and the hash run share this one tree, so files are listed and read below the
    // same root.
    const std::shared_ptr<const scan::SystemTree> tree = systemTree();
    scan::CollectSetup setup{m_options.profile, tree, realHome(m_options.environment), m_db.indicators()};
    scan::HashRunScope run(startHashRun(std::move(progress), tree));
    const CollectOutcome outcome = co_await startCollectSystem(setup, run.get());
    // Finishing comes before the error check, so the run is complete even when collecting failed,
    // and matching sees final file states.
    co_await run.finish();
    if (!outcome.error.isEmpty()) throw std::runtime_error(outcome.error.toStdString());
    DeviceScanResult result = co_await matchAndName(*run.get());
    // These threats come from the collector and not from a digest, so they are added behind the
    // matched files.
    result.threats.append(outcome.collected.appThreats);
    result.blockedFolders = outcome.collected.blockedFolders;
    result.unreadableFolders = outcome.collected.unreadableFolders;
    result.capReached = outcome.collected.capReached;
    co_return result;
}

QCoro::Task<DeviceScanResult> DeviceScanService::scanFolder(QString path, ScanProgress progress) {
    co_return co_await scanNativeFolder(QFile::encodeName(path), std::move(progress));
}

QCoro::Task<DeviceScanResult> DeviceScanService::scanNativeFolder(QByteArray path, ScanProgress progress) {
    co_await m_db.ensureLoaded();
    struct stat info {};
    // An empty path, a missing one and one that is not a folder all end in the same error, before
    // any run is started.
    if (path.isEmpty() || !scan::statLongPath(path, info, true) || !S_ISDIR(info.st_mode))
        throw ScannerException(kFolderNotFound);
    scan::HashRunScope run(startHashRun(std::move(progress), nullptr));
    const scan::Collected collected = co_await startCollectFolder(path, run.get());
    co_await run.finish();
    DeviceScanResult result = co_await matchAndName(*run.get());
    result.unreadableFolders = collected.unreadableFolders;
    result.capReached = collected.capReached;
    co_return result;
}

QCoro::Task<DeviceScanResult> DeviceScanService::scanNativeFiles(QList<QByteArray> paths) {
    co_await m_db.ensureLoaded();
    scan::HashRunScope run(startHashRun({}, nullptr));
    for (const QByteArray& path : paths) {
        // A file refused by its name never enters the run, so it appears in neither the checked
        // nor the skipped count.
        if (isScannable(scan::nativeBasename(path))) run.get()->add(path, true);
    }
    co_await run.finish();
    co_return co_await matchAndName(*run.get());
}

// Works in three passes: it gathers hits from the run's files, looks up reasons for the digest
// hits in one batch, then builds the threats in the order of the hits. The run must stay alive
// until the end, as the hits and the digest keys point into it.
QCoro::Task<DeviceScanResult> DeviceScanService::matchAndName(const scan::HashRun& run) {
    const std::shared_ptr<const scan::Bloom> bloom = m_db.bloom();
    const std::shared_ptr<const scan::Indicators> indicators = m_db.indicators();
    const bool pathRules = !indicators->pathSubstrings().isEmpty();
    DeviceScanResult result;
    QList<Hit> hits;
    // Each digest seen, with the hit it made (-1 for none): a later copy joins that hit.
    QHash<QByteArrayView, qsizetype> seen;
    qint64 checked = 0;
    qint64 skipped = 0;
    for (const scan::HashedFile& file : run.files()) {
        // Of the files that were not checked, only those outside the size limits count as skipped.
        if (!file.checked()) {
            if (file.state == scan::HashedFile::State::outsideSize) ++skipped;
            continue;
        }
        ++checked;
        if (!file.hashed()) result.unreadableFiles.append(scan::displayPath(file.path));
        // The path is tested before the digest, so a file that could not be read is still reported
        // from a known bad location. Path matches do not enter the table of seen digests, so each
        // of them is a threat of its own.
        if (pathRules && indicators->matchedPathIndicator(QByteArrayView(file.path))) {
            hits.append({&file,
                         file.hashed()
                             ? QString::fromLatin1(scan::bytesToHex(file.digest.data(), file.digest.size()))
                             : QString(),
                         true});
        } else if (!file.hashed()) {
            ++skipped;
        } else {
            const QByteArrayView digest(file.digest.data(), qsizetype(file.digest.size()));
            const auto known = seen.constFind(digest);
            if (known != seen.cend()) {
                // The table holds an index and not a pointer, because the list of hits may move in
                // memory as it grows.
                if (*known >= 0) hits[*known].copies.append(file.path);
                continue;
            }
            // Without a filter no digest can hit, and only path matches remain.
            const bool hit = bloom && bloom->mightContain(file.digest);
            // The size before the append is the index the new hit will get: with two hits in the
            // list, 2 is stored. Appending first would send later copies to the wrong place.
            seen.insert(digest, hit ? hits.size() : -1);
            if (hit)
                hits.append({&file,
                             QString::fromLatin1(scan::bytesToHex(file.digest.data(), file.digest.size())),
                             false});
        }
    }

    QHash<QString, FileScanResult> replies;
    QStringList lookups;
    for (const Hit& hit : hits) {
        // Path matches have a fixed reason and need no lookup.
        if (!hit.byPath && !hit.sha256.isEmpty()) lookups.append(hit.sha256);
    }
    if (!lookups.isEmpty()) {
        try {
            for (const FileScanResult& reply : co_await m_scanner.scanHashes(lookups)) {
                // Replies are keyed by digest, so their order does not matter, and one without a
                // digest cannot be assigned to a hit.
                if (reply.sha256) replies.insert(*reply.sha256, reply);
            }
        } catch (const std::exception& failure) {
            // The lookup only supplies reasons. If it fails, the scan still succeeds and keeps its
            // hits.
            qCInfo(lcScan) << "batch lookup failed; hits reported as known malware:" << failure.what();
        }
    }

    result.filesChecked = checked;
    result.filesSkipped = skipped;
    for (const Hit& hit : hits) {
        QString reason = ThreatReasons::knownBadLocation();
        if (!hit.byPath) {
            const auto reply = replies.constFind(hit.sha256);
            reason = reply != replies.cend() ? reasonOf(reply->signature) : ThreatReasons::knownMalware();
        }
        // The first file found gives the threat its name and leads the list; its copies follow in
        // the order they were seen.
        QList<QByteArray> paths{hit.file->path};
        paths.append(hit.copies);
        result.threats.append(
            {scan::displayPath(scan::nativeBasename(hit.file->path)), reason, std::move(paths), hit.sha256});
    }
    co_return result;
}
