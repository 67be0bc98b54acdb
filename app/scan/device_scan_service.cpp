#include "scan/device_scan_service.h"

#include "scan/device_scan_collect.h"
#include "scan/file_hasher.h"
#include "scan/malware_db.h"
#include "scan/scan_log.h"
#include "scan/scanner_exception.h"
#include "scan/scanner_service.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <QDir>
#include <QHash>
#include <QMetaObject>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <filesystem>

namespace {

const QString kKnownBadLocation = QStringLiteral("Known-bad location");
const QString kKnownMalware = QStringLiteral("Known malware");
const QString kFolderNotFound = QStringLiteral("folder_not_found");

const QSet<QString>& scannableExtensions() {
    static const QSet<QString> extensions{
        "exe", "dll",  "scr", "com",  "sys",  "msi", "bat", "cmd",   "ps1", "vbs", "js",      "jse", "wsf",
        "hta", "jar",  "app", "apk",  "elf",  "dmg", "pkg", "dylib", "so",  "bin", "command", "sh",  "py",
        "pl",  "rb",   "php", "zip",  "rar",  "7z",  "gz",  "tar",   "cab", "iso", "ace",     "doc", "docm",
        "dot", "dotm", "xls", "xlsm", "xlsb", "xlt", "ppt", "pptm",  "pdf", "rtf"};
    return extensions;
}

// Workers share one pool so that concurrent scans together stay within the worker count.
QThreadPool& hashPool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(DeviceScanService::hashWorkers());
        return p;
    }();
    return *pool;
}

// Lives on the UI thread for one hashing run: counts finished files there and reports them.
class HashRun : public QObject {
    Q_OBJECT
public:
    HashRun(QStringList files, ScanProgress progress)
        : files(std::move(files))
        , results(this->files.size())
        , progress(std::move(progress)) {}

    void fileDone() {
        ++done;
        if (progress) progress(done, files.size());
        finishWhenQuiet();
    }
    // The run ends only when every worker has stopped reading it, not just when the last file is in.
    void workerDone() {
        --workersLeft;
        finishWhenQuiet();
    }

    const QStringList files;
    QList<std::optional<QString>> results;
    std::atomic<qsizetype> next{0};
    ScanProgress progress;
    qsizetype done = 0;
    int workersLeft = 0;

signals:
    void finished();

private:
    void finishWhenQuiet() {
        if (done == files.size() && workersLeft == 0) emit finished();
    }
};

struct CollectOutcome {
    scan::Collected collected;
    QString error;
};

// Lambdas are made outside the coroutines: GCC 12 miscompiles captures inside a coroutine body.
QFuture<CollectOutcome> startCollectSystem(scan::CollectSetup setup) {
    return QtConcurrent::run([setup] {
        try {
            return CollectOutcome{scan::collectSystem(setup), {}};
        } catch (const std::exception& failure) {
            return CollectOutcome{{}, QString::fromUtf8(failure.what())};
        }
    });
}

QFuture<scan::Collected> startCollectFolder(QString path) {
    return QtConcurrent::run([path] { return scan::collectFolder(path); });
}

QFuture<bool> startFullDiskAccessProbe(scan::CollectSetup setup) {
    return QtConcurrent::run([setup] { return scan::hasFullDiskAccess(setup); });
}

void startWorkers(HashRun* job, int workers) {
    job->workersLeft = workers;
    for (int w = 0; w < workers; ++w) {
        hashPool().start([job] {
            for (;;) {
                const qsizetype index = job->next.fetch_add(1);
                if (index >= job->files.size()) {
                    QMetaObject::invokeMethod(job, &HashRun::workerDone, Qt::QueuedConnection);
                    return;
                }
                try {
                    job->results[index] = scan::sha256File(job->files[index]);
                } catch (const std::exception& failure) {
                    qCInfo(lcScan) << "not hashed:" << failure.what();
                }
                QMetaObject::invokeMethod(job, &HashRun::fileDone, Qt::QueuedConnection);
            }
        });
    }
}

struct Hit {
    QString file;
    QString sha256;
    bool byPath = false;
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
    return std::clamp(QThread::idealThreadCount(), 2, 8);
}

std::optional<QString> DeviceScanService::realHome(const QProcessEnvironment& environment) {
    QString home = environment.contains(QStringLiteral("HOME"))
                       ? environment.value(QStringLiteral("HOME"))
                       : environment.value(QStringLiteral("USERPROFILE"));
    const qsizetype container = home.indexOf(QStringLiteral("/Library/Containers/"), 1);
    if (container > 0) home.truncate(container);
    const QString user = environment.value(QStringLiteral("USER"));
    if (home.isEmpty() && !user.isEmpty()) home = QStringLiteral("/Users/") + user;
    if (home.isEmpty()) return std::nullopt;
    return home;
}

QString DeviceScanService::basename(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

bool DeviceScanService::isScannable(const QString& name) {
    if (name.startsWith(u'.')) return false;
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 || scannableExtensions().contains(name.mid(dot + 1).toLower());
}

bool DeviceScanService::withinSize(const QString& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(QFile::encodeName(path).toStdString(), error);
    return !error && size >= 1 && size <= std::uintmax_t(sizeLimit);
}

QCoro::Task<bool> DeviceScanService::hasFullDiskAccess() {
    scan::CollectSetup setup{m_options.profile, m_options.root, realHome(m_options.environment), nullptr};
    co_return co_await startFullDiskAccessProbe(setup);
}

QCoro::Task<DeviceScanResult> DeviceScanService::scanSystem(ScanProgress progress) {
    co_await m_db.ensureLoaded();
    scan::CollectSetup setup{m_options.profile, m_options.root, realHome(m_options.environment),
                             m_db.indicators()};
    CollectOutcome outcome = co_await startCollectSystem(setup);
    if (!outcome.error.isEmpty()) throw std::runtime_error(outcome.error.toStdString());
    DeviceScanResult result =
        co_await hashAndScan(outcome.collected.files, std::move(progress), outcome.collected.skipped);
    result.threats.append(outcome.collected.appThreats);
    result.blockedFolders = outcome.collected.blockedFolders;
    co_return result;
}

QCoro::Task<DeviceScanResult> DeviceScanService::scanFolder(QString path, ScanProgress progress) {
    co_await m_db.ensureLoaded();
    std::error_code error;
    if (!std::filesystem::is_directory(QFile::encodeName(path).toStdString(), error))
        throw ScannerException(kFolderNotFound);
    const scan::Collected collected = co_await startCollectFolder(path);
    co_return co_await hashAndScan(collected.files, std::move(progress), collected.skipped);
}

QCoro::Task<QList<std::optional<QString>>> DeviceScanService::hashFilesParallel(QStringList files,
                                                                                ScanProgress progress) {
    if (files.isEmpty()) co_return {};
    auto run = std::make_unique<HashRun>(std::move(files), std::move(progress));
    HashRun* job = run.get();
    startWorkers(job, hashWorkers());
    co_await qCoro(job, &HashRun::finished);
    co_return job->results;
}

QCoro::Task<DeviceScanResult> DeviceScanService::hashAndScan(QStringList files, ScanProgress progress,
                                                             qint64 skipped) {
    const QList<std::optional<QString>> digests = co_await hashFilesParallel(files, std::move(progress));
    QList<Hit> hits;
    QSet<QString> seen;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const std::optional<QString>& digest = digests[i];
        if (m_db.matchedPathIndicator(files[i])) {
            hits.append({files[i], digest.value_or(QString()), true});
        } else if (!digest) {
            ++skipped;
        } else if (!seen.contains(*digest)) {
            seen.insert(*digest);
            if (m_db.isKnownMalwareHash(*digest)) hits.append({files[i], *digest, false});
        }
    }

    QHash<QString, FileScanResult> replies;
    QStringList lookups;
    for (const Hit& hit : hits) {
        if (!hit.byPath && !hit.sha256.isEmpty()) lookups.append(hit.sha256);
    }
    if (!lookups.isEmpty()) {
        try {
            for (const FileScanResult& reply : co_await m_scanner.scanHashes(lookups)) {
                if (reply.sha256) replies.insert(*reply.sha256, reply);
            }
        } catch (const std::exception& failure) {
            qCInfo(lcScan) << "batch lookup failed; hits reported as known malware:" << failure.what();
        }
    }

    DeviceScanResult result;
    result.filesChecked = files.size();
    result.filesSkipped = skipped;
    for (const Hit& hit : hits) {
        QString reason = kKnownBadLocation;
        if (!hit.byPath) {
            const auto reply = replies.constFind(hit.sha256);
            reason = reply != replies.cend() && reply->signature ? *reply->signature : kKnownMalware;
        }
        result.threats.append({basename(hit.file), reason});
    }
    co_return result;
}

#include "device_scan_service.moc"
