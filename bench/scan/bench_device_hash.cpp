// Times the device scan's folder hashing (workers, per-file slots, filter and indicator checks)
// over a tree, offline: bench_device_hash DIR → files, bytes, seconds, GB/s.
#include "scan/device_scan_service.h"
#include "scan/malware_db.h"
#include "scan/scanner_service.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

QCoro::Task<FunctionResponse> offline(QString, QJsonObject) {
    throw std::runtime_error("offline");
    co_return FunctionResponse{};
}

// Made outside the coroutine: GCC 12 miscompiles captures inside a coroutine body.
MalwareDb::Config configOver(const QString& cacheDir) {
    MalwareDb::Config config = MalwareDb::defaultConfig();
    config.cacheDir = [cacheDir] { return cacheDir; };
    return config;
}

QCoro::Task<> run(QString folder) {
    QTemporaryDir cache;
    MalwareDb db(configOver(cache.path()));
    co_await db.ensureLoaded();
    ScannerService scanner(db, offline);
    DeviceScanService service(db, scanner, {});
    QElapsedTimer timer;
    timer.start();
    const DeviceScanResult result = co_await service.scanFolder(folder, {});
    const double seconds = timer.nsecsElapsed() / 1e9;
    qint64 bytes = 0;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        bytes += QFileInfo(it.next()).size();
    std::printf("files %lld skipped %lld threats %lld bytes %lld seconds %.3f GB/s %.2f workers %d\n",
                result.filesChecked, result.filesSkipped, qlonglong(result.threats.size()), bytes, seconds,
                bytes / seconds / 1e9, DeviceScanService::hashWorkers());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_device_hash DIR\n");
        return 1;
    }
    QTimer::singleShot(0,
                       [&] { run(QString::fromLocal8Bit(argv[1])).then([] { QCoreApplication::quit(); }); });
    return app.exec();
}
