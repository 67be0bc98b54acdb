// Times the device scan's folder scan (walk, workers, filter and indicator checks) over a tree,
// offline, beside the plain W-thread read() + SHA-256 loop over the same file list, in one process:
//   bench_device_hash DIR            → both times and the ratio plain / scan (above 1: scan faster)
//   bench_device_hash DIR --rounds N → N alternating rounds of each (3 unless told)
//   bench_device_hash DIR --list F   → also writes the file list to F (for bench_plain_hash)
//   bench_device_hash DIR --scan     → the scan alone (for timing the process from outside)
#include "scan/device_scan_collect.h"
#include "scan/device_scan_service.h"
#include "scan/malware_db.h"
#include "scan/scanner_service.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>

#include "plain_hash_loop.h"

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

struct Args {
    QString folder;
    QString list;
    bool scanOnly = false;
    int rounds = 3;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The scan's own file list, collected the way the folder scan collects it, sizes read by stat.
class ListSink : public scan::FileSink {
public:
    void add(QByteArray path, bool sizeTest) override {
        struct stat info {};
        if (sizeTest &&
            (::stat(path.constData(), &info) != 0 || !DeviceScanService::isWithinSize(info.st_size)))
            return;
        files.push_back(path.toStdString());
    }
    bool holdsAtLeast(qsizetype count) override { return qsizetype(files.size()) >= count; }
    std::vector<std::string> files;
};

std::vector<std::string> fileList(const QString& folder) {
    ListSink sink;
    scan::collectFolder(QFile::encodeName(folder), sink);
    return std::move(sink.files);
}

QCoro::Task<> run(Args args) {
    QTemporaryDir cache;
    MalwareDb db(configOver(cache.path()));
    co_await db.ensureLoaded();
    ScannerService scanner(db, offline);
    DeviceScanService service(db, scanner, {});
    // Rounds alternate the two, so that a change of load meets both; best and median of each count.
    std::vector<double> plainTimes, times;
    double walkSeconds = 0;
    std::vector<std::string> files;
    if (!args.scanOnly) {
        QElapsedTimer walk;
        walk.start();
        files = fileList(args.folder);
        walkSeconds = walk.nsecsElapsed() / 1e9;
        if (!args.list.isEmpty()) {
            std::ofstream out(args.list.toStdString());
            for (const std::string& file : files)
                out << file << '\n';
        }
    }
    DeviceScanResult result;
    for (int round = 0; round < (args.scanOnly ? 1 : args.rounds); ++round) {
        if (!args.scanOnly) {
            QElapsedTimer plain;
            plain.start();
            plainHashLoop(files, DeviceScanService::hashWorkers());
            plainTimes.push_back(plain.nsecsElapsed() / 1e9);
        }
        QElapsedTimer timer;
        timer.start();
        result = co_await service.scanFolder(args.folder, {});
        times.push_back(timer.nsecsElapsed() / 1e9);
    }
    const double seconds = *std::min_element(times.begin(), times.end());
    qint64 bytes = 0;
    for (QDirIterator it(args.folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        bytes += QFileInfo(it.next()).size();
    std::printf("files %lld skipped %lld threats %lld bytes %lld seconds %.3f GB/s %.2f workers %d",
                result.filesChecked, result.filesSkipped, qlonglong(result.threats.size()), bytes, seconds,
                bytes / seconds / 1e9, DeviceScanService::hashWorkers());
    if (!args.scanOnly) {
        const double plainSeconds = *std::min_element(plainTimes.begin(), plainTimes.end());
        std::printf(
            " listing alone %.3f s plain %.3f s ratio plain/scan %.3f; medians of %d: scan %.4f s plain "
            "%.4f s ratio %.3f",
            walkSeconds, plainSeconds, plainSeconds / seconds, args.rounds, median(times), median(plainTimes),
            median(plainTimes) / median(times));
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    Args args;
    args.folder = arguments.value(1);
    args.scanOnly = arguments.contains("--scan");
    if (const qsizetype at = arguments.indexOf("--list"); at > 0) args.list = arguments.value(at + 1);
    if (const qsizetype at = arguments.indexOf("--rounds"); at > 0)
        args.rounds = arguments.value(at + 1).toInt();
    if (args.folder.isEmpty() || (arguments.contains("--list") && args.list.isEmpty()) || args.rounds < 1) {
        std::fprintf(stderr, "usage: bench_device_hash DIR [--rounds N] [--list FILE | --scan]\n");
        return 1;
    }
    QTimer::singleShot(0, [&] { run(args).then([] { QCoreApplication::quit(); }); });
    return app.exec();
}
