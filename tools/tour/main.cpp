// pelmora-tour [--out DIR] [--only TEXT]: starts a devserver and the simulated tunnel, runs the app
// root with the same start-up as pelmora-vpn on the platform Qt is given (scripts/screens: offscreen
// unless told), signs in as the demo account and runs every registered step (or those whose name
// contains TEXT), writing their PNGs and the contrast of each text (contrast.tsv) to DIR. Steps may
// sign in to a second account, whose dark web monitor is off. Run as root, it gives up reading
// folders whatever their mode first. Exits 1 when a step could not reach its state or a picture
// shows an elided or unreadable text.
#include "tour.h"

#include "backend/brain.h"
#include "dev_server.h"
#include "main_entry.h"
#include "navigation/navigator.h"
#include "platform/app_identity.h"
#include "platform/log_sink.h"
#include "platform/messenger.h"
#include "plugin_registrant.h"
#include "sysext_activator.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Root reads every folder whatever its mode; without these two capabilities it obeys the mode as
// any user does, so a folder the scan must not read stays unreadable. The app needs neither. Done
// before any thread starts, so that every thread of the run goes without them.
void dropReadOverride() {
    if (::geteuid() != 0) return;
    const int capabilities[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};
    for (const int capability : capabilities) {
        if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0) // programs it starts stay without them
            std::fprintf(stderr, "tour: capability %d stays in the bounding set: %s\n", capability,
                         std::strerror(errno));
    }
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    __u32 mask = 0;
    for (const int capability : capabilities)
        mask |= 1u << capability;
    const bool read = ::syscall(SYS_capget, &header, data) == 0;
    if (read) {
        data[0].effective &= ~mask;
        data[0].permitted &= ~mask;
        data[0].inheritable &= ~mask;
    }
    if (!read || ::syscall(SYS_capset, &header, data) != 0)
        std::fprintf(stderr, "tour: folders stay readable whatever their mode: %s\n", std::strerror(errno));
}

QCoro::Task<> runTour(QQmlApplicationEngine* engine, Messenger* messenger, devserver::DevServer* server,
                      QString outputDir, QString manifestPath, QString only) {
    int failures = 0;
    try {
        QQuickWindow* window = co_await pelmora::runApp(
            *engine, *messenger, [](QQuickWindow* w) { w->resize(tour::Tour::desktopSize); });
        tour::Tour tour(window, *server, outputDir, manifestPath);
        // Built outside the co_await: GCC 12 destroys a co_await expression's temporaries twice.
        const QString email = server->demoEmail();
        const QString password = server->demoPassword();
        co_await Brain::instance().signIn(email, password);
        co_await tour.waitFor(
            [&tour] {
                try {
                    return tour.homeState() != nullptr;
                } catch (const tour::TourError&) {
                    return false;
                }
            },
            QStringLiteral("the home screen after signing in"));

        auto list = tour::steps();
        std::stable_sort(list.begin(), list.end(), [](const tour::Step& a, const tour::Step& b) {
            return a.order != b.order ? a.order < b.order : a.name < b.name;
        });
        for (const tour::Step& step : list) {
            if (!only.isEmpty() && !step.name.contains(only)) continue;
            std::printf("tour: %s\n", qPrintable(step.name));
            std::fflush(stdout);
            try {
                Navigator::instance().popToRoot();
                co_await tour.resize(tour::Tour::desktopSize);
                co_await step.run(tour);
            } catch (const std::exception& failure) {
                ++failures;
                std::fprintf(stderr, "tour: step %s failed: %s\n", qPrintable(step.name), failure.what());
            }
        }
        for (const QString& path : tour.written())
            std::printf("%s\n", qPrintable(path));
        for (const QString& gap : tour.accessibilityGaps())
            std::fprintf(stderr, "tour: accessibility: %s\n", qPrintable(gap));
        for (const QString& fault : tour.faults())
            std::fprintf(stderr, "tour: %s\n", qPrintable(fault));
        std::printf("tour: %lld pictures, %d failed steps, %lld faults in the pictures (%d texts measured), "
                    "%lld accessibility gaps\n",
                    (long long)tour.written().size(), failures, (long long)tour.faults().size(),
                    tour.textsMeasured(), (long long)tour.accessibilityGaps().size());
        failures += int(tour.faults().size());
        if (!tour.accessibilityGaps().isEmpty()) ++failures;
    } catch (const std::exception& failure) {
        ++failures;
        std::fprintf(stderr, "tour: could not start: %s\n", failure.what());
    }
    std::fflush(stdout);
    QCoreApplication::exit(failures == 0 ? 0 : 1);
}

} // namespace

int main(int argc, char** argv) {
    dropReadOverride();
    // A private home for the run: preferences, recents, the session and the simulated tunnel's
    // state never mix with the user's own.
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    for (const char* variable :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString dir = home.filePath(QString::fromLatin1(variable));
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(variable, dir.toLocal8Bit());
    }
    // Nor the machine's installed applications: the pictures show the tour's own.
    qputenv("XDG_DATA_DIRS", home.filePath(QStringLiteral("XDG_DATA_DIRS")).toLocal8Bit());
    qputenv("PELMORA_TUNNEL_BACKEND", "simulated");
    qputenv("PELMORA_TUNNEL_DIR", home.filePath(QStringLiteral("tunnel")).toLocal8Bit());
    qputenv("PELMORA_SESSION_STORE", "file");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    AppIdentity::apply();
    LogSink::install();
    // QApplication: the status icon's menu, which one step draws, is a widget.
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("out"), QStringLiteral("where the PNGs go"), QStringLiteral("DIR"),
                      QStringLiteral("screenshots/tour")});
    parser.addOption({QStringLiteral("only"), QStringLiteral("run only the steps whose name contains TEXT"),
                      QStringLiteral("TEXT")});
    parser.process(application);
    const QString outputDir = QDir(parser.value(QStringLiteral("out"))).absolutePath();
    QDir().mkpath(outputDir);

    const QString manifestPath = home.filePath(QStringLiteral("version.json"));
    devserver::DevServerConfig config;
    config.port = 0;
    config.dataDir = home.filePath(QStringLiteral("devserver"));
    config.versionManifest = manifestPath;
    // The states without the dark web layer belong to an account whose monitor is off.
    const QString quiet = QStringLiteral("quiet@pelmora.test");
    config.users.emplace_back(quiet, QUuid::createUuid().toString(QUuid::WithoutBraces));
    config.monitorOff << quiet;
    devserver::DevServer server(config);
    try {
        server.start();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "tour: the devserver did not start: %s\n", failure.what());
        return 1;
    }
    qputenv("PELMORA_BACKEND_URL", server.baseUrl().toUtf8());
    qputenv("PELMORA_ANON_KEY", server.anonKey().toUtf8());
    qputenv("PELMORA_SITE_URL", server.baseUrl().toUtf8());

    Messenger messenger;
    QQmlApplicationEngine engine;
    registerPlugins(messenger, application.arguments().mid(0, 1));
    registerSysExtChannel(messenger, SysExtActivator::shared());
    auto running =
        runTour(&engine, &messenger, &server, outputDir, manifestPath, parser.value(QStringLiteral("only")));
    return application.exec();
}
