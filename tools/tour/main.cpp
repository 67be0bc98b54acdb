// pelmora-tour [--out DIR] [--only TEXT]: starts a devserver and the simulated tunnel, runs the app
// root with the same start-up as pelmora-vpn, offscreen, signs in as the demo account and runs every
// registered step (or those whose name contains TEXT), writing their PNGs to DIR. Exits 1 when a
// step could not reach its state.
#include "tour.h"

#include "backend/brain.h"
#include "dev_server.h"
#include "main_entry.h"
#include "navigation/navigator.h"
#include "platform/app_identity.h"
#include "platform/messenger.h"
#include "plugin_registrant.h"
#include "sysext_activator.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

QCoro::Task<> runTour(QQmlApplicationEngine* engine, Messenger* messenger, devserver::DevServer* server,
                      QString outputDir, QString manifestPath, QString only) {
    int failures = 0;
    try {
        QQuickWindow* window = co_await pelmora::runApp(
            *engine, *messenger, [](QQuickWindow* w) { w->resize(tour::Tour::desktopSize); });
        tour::Tour tour(window, *server, outputDir, manifestPath);
        co_await Brain::instance().signIn(server->demoEmail(), server->demoPassword());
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
        std::printf("tour: %lld pictures, %d failed steps\n", (long long)tour.written().size(), failures);
    } catch (const std::exception& failure) {
        ++failures;
        std::fprintf(stderr, "tour: could not start: %s\n", failure.what());
    }
    std::fflush(stdout);
    QCoreApplication::exit(failures == 0 ? 0 : 1);
}

} // namespace

int main(int argc, char** argv) {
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
    qputenv("PELMORA_TUNNEL_BACKEND", "simulated");
    qputenv("PELMORA_TUNNEL_DIR", home.filePath(QStringLiteral("tunnel")).toLocal8Bit());
    qputenv("PELMORA_SESSION_STORE", "file");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    AppIdentity::apply();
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
