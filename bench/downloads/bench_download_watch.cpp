// bench_download_watch [FILES [IDLE_SECONDS]]: FILES files (default 2000) land in a watched folder
// at once; prints how many were checked, the growth of the peak resident memory while they were,
// and the watch's CPU use over IDLE_SECONDS (default 30) of quiet afterwards.
#include "backend/function_exception.h"
#include "backend/function_reply.h"
#include "backend/functions_client.h"
#include "scan/device_scan_service.h"
#include "scan/download_watch.h"
#include "scan/malware_db.h"
#include "scan/scanner_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Sends one burst of files through DownloadWatch, then measures CPU use while nothing happens.
// main builds the scan services on a temporary folder, with noBackend failing each call as a lost
// connection. The files are written from the event loop once the watch has started; its checked
// signal adds up the counts, and reaching the total prints the burst's figures and starts the idle
// timer, which prints the last figure and quits.
QCoro::Task<FunctionResponse> noBackend(QString, QJsonObject) {
    throw FunctionException::connectionFailed();
    // Never reached, but it makes the function a coroutine, so the exception surfaces where the
    // task is awaited.
    co_return FunctionResponse{};
}

long peakKb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux reports this peak in KiB, and it never falls.
    return usage.ru_maxrss;
}

double cpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 30;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Downloads"));
    QDir().mkpath(folder);
    MalwareDb::Config config = MalwareDb::defaultConfig();
    config.cacheDir = [&dir] { return dir.filePath(QStringLiteral("cache")); };
    MalwareDb db(config);
    ScannerService scanner(db, noBackend);
    DeviceScanService service(db, scanner, {});
    DownloadWatch watch(service, QFile::encodeName(folder));
    if (!watch.start()) return 1;

    qint64 checked = 0;
    long before = 0;
    QElapsedTimer clock;
    QObject::connect(&watch, &DownloadWatch::checked, [&](qsizetype count) {
        checked += count;
        if (checked < files) return;
        std::printf("files checked: %lld of %d in %.2f s\n", (long long)checked, files,
                    clock.elapsed() / 1000.0);
        std::printf("peak resident memory growth: %.1f MiB\n", double(peakKb() - before) / 1024.0);
        const double cpuBefore = cpuSeconds();
        // 0.003 s of CPU over 30 s prints 0.010 %.
        QTimer::singleShot(idleSeconds * 1000, [cpuBefore, idleSeconds] {
            std::printf("idle CPU over %d s: %.3f %% of a core\n", idleSeconds,
                        100.0 * (cpuSeconds() - cpuBefore) / idleSeconds);
            QCoreApplication::quit();
        });
    });
    QTimer::singleShot(0, [&] {
        before = peakKb();
        clock.start();
        for (int i = 0; i < files; ++i) {
            QFile file(folder + QStringLiteral("/download-%1.exe").arg(i));
            if (!file.open(QIODevice::WriteOnly)) return;
            // The number at the end makes each content unique: files 0 and 26 share the filler "a"
            // but end in 0 and 26.
            file.write(QByteArray(64 * 1024, char('a' + i % 26)) + QByteArray::number(i));
        }
    });
    return app.exec();
}
