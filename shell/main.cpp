#include "app_delegate.h"
#include "desktop_presence.h"
#include "later_launches.h"
#include "main_window.h"
#include "plugin_registrant.h"
#include "program_options.h"
#include "share_source.h"
#include "single_instance.h"
#include "sysext_activator.h"

#include "desktop/desktop_settings.h"
#include "main_entry.h"
#include "platform/app_identity.h"
#include "platform/linux/file_manager.h"
#include "platform/linux/freedesktop_notifications.h"
#include "platform/linux/status_icon.h"
#include "platform/log_sink.h"
#include "platform/messenger.h"
#include "scan/native_path.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>
#include <optional>

namespace {

// The arguments after the program's name, as their own bytes: a path to scan keeps them.
QList<QByteArray> argumentBytes(int argc, char** argv) {
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    return arguments;
}

} // namespace

int main(int argc, char** argv) {
    AppIdentity::apply();
    if (const auto answer = ProgramOptions::informationRequest(argumentBytes(argc, argv))) {
        std::fputs(answer->toUtf8().constData(), stdout);
        return 0;
    }
    LogSink::install();
    // QApplication rather than QGuiApplication: the status icon and its menu are widgets.
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(AppIdentity::identifier));
    const AppDelegate delegate(application);

    // The runtime folder holds the instance's name; where none can be had the start ends here.
    QString instanceName;
    try {
        instanceName = SingleInstance::defaultServerName();
    } catch (const std::exception& failure) {
        pelmora::reportStartFailure(failure.what());
        return 1;
    }
    SingleInstance instance(instanceName);
    // Qt's options are taken out by now.
    const LaunchRequest launch = launchRequest(argumentBytes(argc, argv), scan::workingFolder());
    const QString link = encodeLaunch(launch);
    try {
        if (instance.handOver(link)) return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }

    Messenger messenger;
    QQmlApplicationEngine engine;
    try {
        registerPlugins(messenger, application.arguments());
        registerSysExtChannel(messenger, SysExtActivator::shared());
        offerLaunch(launch);
    } catch (const std::exception& failure) {
        // A plug-in that cannot set up (no application folder) ends the start with its reason.
        pelmora::reportStartFailure(failure.what());
        return 1;
    }

    // The status area is asked for only when it decides the start; otherwise the status icon and
    // notifications come up once the window is on screen, keeping D-Bus off the first frame's path.
    const bool hidden =
        DesktopPresence::startsHidden(application.arguments(), DesktopSettings::instance(), true) &&
        StatusIcon::isAvailable();
    std::optional<DesktopPresence> presence;
    pelmora::startApp(
        engine, messenger,
        [](QQuickWindow* window) {
            MainWindow::applyMainWindowSetup(window, QGuiApplication::primaryScreen());
        },
        [&application, &instance, &presence, hidden, link](QQuickWindow* window) {
            // Another launch that started alongside may have claimed the name first: it takes the link.
            if (!instance.claim(link)) {
                QCoreApplication::exit(0);
                return;
            }
            const auto present = [&application, &presence, window] {
                file_manager::install();
                presence.emplace(application, DesktopSettings::instance(),
                                 std::make_unique<FreedesktopNotifications>(), StatusIcon::isAvailable());
                presence->setWindow(window);
            };
            if (hidden)
                present();
            else
                QObject::connect(window, &QQuickWindow::frameSwapped, window, present,
                                 Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
            forwardLaterLaunches(instance, window);
        },
        !hidden);
    return application.exec();
}
