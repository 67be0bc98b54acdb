// The device scan through its screen against pelmora-cli on the same tree in the same run: the
// real scan service, progress bound to the screen in an offscreen window, and how long the UI
// thread stalls while it scans.
//   bench_device_scan_screen TREE PELMORA_CLI [ROUNDS]
#include "platform/app_identity.h"
#include "scan/device_scan_screen_state.h"
#include "scan/device_scan_service.h"
#include "scan/malware_db.h"
#include "ui/theme.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The flag is set as the last step, so main can wait for it while it runs the event loop; the bool
// must outlive the coroutine.
QCoro::Task<> loadDatabase(bool* loaded) {
    co_await MalwareDb::instance().ensureLoaded();
    *loaded = true;
}

// Takes its own copy, so the caller's order survives the sort. An even count gives the upper of
// the two middle values: 1, 2, 3, 4 yields index 2, which is 3. The list must not be empty.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Wall time of the whole process, its start-up and exit included. A failure ends the benchmark,
// since a round without a CLI time has nothing to compare with.
double cliScan(const QString& cli, const QString& tree) {
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(cli, {QStringLiteral("scan-folder"), tree});
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
        std::fprintf(stderr, "pelmora-cli failed: %s\n", process.readAllStandardError().constData());
        std::exit(1);
    }
    return clock.nsecsElapsed() / 1e9;
}

// The two worst values are running maxima from 0, so a run with fewer than two frames reports a
// frame gap of 0.
struct ScreenRun {
    double seconds = 0;
    double worstFrameGapMs = 0;
    double worstTimerLateMs = 0;
    qint64 files = 0;
};

ScreenRun screenScan(QQmlEngine& engine, QQuickWindow& window, const QString& tree) {
    // The callback below hands this path over at once, in the file system's encoding, so no dialog
    // holds up the scan.
    const std::optional<QByteArray> folder = QFile::encodeName(tree);
    DeviceScanScreenState state(
        DeviceScanService::instance(), MalwareDb::instance(),
        [folder]() -> QCoro::Task<std::optional<QByteArray>> { co_return folder; },
        deviceScanWording(nativeDeviceScanPlatform()), [] {});
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Pelmora/Scan/DeviceScanScreen.qml")));
    // Set at creation, so that the screen's bindings already find the state when they are first
    // evaluated.
    QObject* made =
        component.createWithInitialProperties({{QStringLiteral("screenState"), QVariant::fromValue(&state)}});
    auto* screen = qobject_cast<QQuickItem*>(made);
    if (!screen) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        std::exit(1);
    }
    // This makes the item part of the window's scene but does not pass ownership; the delete at
    // the end of the function does the freeing.
    screen->setParentItem(window.contentItem());
    screen->setSize(window.size());

    ScreenRun run;
    QElapsedTimer clock;
    // -1 means no frame yet, so the first one only sets the mark: frames at 100 ms and 130 ms give
    // a gap of 30 ms.
    qint64 lastFrame = -1;
    // The window outlives this call, while the lambdas capture its locals; destroying context on
    // return disconnects them. It also brings the frameSwapped handler to the UI thread when the
    // signal comes from a render thread.
    QObject context;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &context, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (lastFrame >= 0) run.worstFrameGapMs = std::max(run.worstFrameGapMs, (now - lastFrame) / 1e6);
        lastFrame = now;
    });
    // A 16 ms tick on the UI thread: how late it fires is how long the thread was busy elsewhere.
    QTimer tick;
    // The default coarse timer may fire a few percent off its interval, which would be counted as
    // lateness.
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(16);
    qint64 lastTick = 0;
    QObject::connect(&tick, &QTimer::timeout, &context, [&] {
        const qint64 now = clock.nsecsElapsed();
        // Ticks at 100 ms and 150 ms are 50 ms apart, so the second counts as 34 ms late. The
        // first tick is measured from the start of the clock.
        run.worstTimerLateMs = std::max(run.worstTimerLateMs, (now - lastTick) / 1e6 - 16);
        lastTick = now;
    });
    QEventLoop loop;
    QObject::connect(&state, &DeviceScanScreenState::busyChanged, &loop, [&] {
        if (!state.busy()) loop.quit();
    });
    clock.start();
    tick.start();
    state.scanFolder();
    // If the scan is already over when scanFolder() returns, no further busyChanged would come to
    // quit the loop, and exec() would not return.
    if (state.busy()) loop.exec();
    run.seconds = clock.nsecsElapsed() / 1e9;
    run.files = state.total();
    // The screen refers to state, a local, so it has to go before state does.
    delete made;
    return run;
}

} // namespace

int main(int argc, char** argv) {
    AppIdentity::apply();
    QGuiApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_device_scan_screen TREE PELMORA_CLI [ROUNDS]\n");
        return 2;
    }
    const QString tree = QString::fromLocal8Bit(argv[1]);
    const QString cli = QString::fromLocal8Bit(argv[2]);
    // At least one round, even when atoi gives 0 for text that is no number: median and
    // max_element below need a value.
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    // Qt Quick Controls takes its style when first loaded, so this comes before the engine loads
    // any QML.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    applyPelmoraTheme();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    applyPelmoraTheme(&window);
    window.resize(1180, 760);
    window.show();

    // The same database the CLI uses, loaded before either is timed.
    bool loaded = false;
    auto loading = loadDatabase(&loaded);
    // Waits on the event loop, which the load may need to go on; WaitForMoreEvents sleeps between
    // events instead of spinning.
    while (!loaded)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    std::vector<double> cliTimes, screenTimes, gaps, lates;
    qint64 files = 0;
    for (int round = 0; round < rounds; ++round) {
        cliTimes.push_back(cliScan(cli, tree));
        const ScreenRun run = screenScan(engine, window, tree);
        screenTimes.push_back(run.seconds);
        gaps.push_back(run.worstFrameGapMs);
        lates.push_back(run.worstTimerLateMs);
        files = run.files;
        std::printf("round %d: cli %.3f s, screen %.3f s, worst frame gap %.1f ms, worst UI stall %.1f ms\n",
                    round + 1, cliTimes.back(), run.seconds, run.worstFrameGapMs, run.worstTimerLateMs);
    }
    const double cliMedian = median(cliTimes);
    const double screenMedian = median(screenTimes);
    // The percentage is the screen's extra time over the CLI: medians of 2.0 s and 2.1 s print
    // +5.0 %. Gap and stall are the worst of all rounds, not medians, and the file count is the
    // last round's.
    std::printf("files %lld; median cli %.3f s, screen %.3f s (%+.1f %%); worst frame gap %.1f ms, worst UI "
                "stall %.1f ms\n",
                static_cast<long long>(files), cliMedian, screenMedian, (screenMedian / cliMedian - 1) * 100,
                *std::max_element(gaps.begin(), gaps.end()), *std::max_element(lates.begin(), lates.end()));
    return 0;
}
