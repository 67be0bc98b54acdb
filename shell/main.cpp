#include "app_delegate.h"
#include "later_launches.h"
#include "main_window.h"
#include "plugin_registrant.h"
#include "share_source.h"
#include "single_instance.h"
#include "sysext_activator.h"

#include "main_entry.h"
#include "platform/app_identity.h"
#include "platform/messenger.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>

int main(int argc, char** argv) {
    AppIdentity::apply();
    QGuiApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(AppIdentity::identifier));
    const AppDelegate delegate(application);

    SingleInstance instance;
    const LaunchRequest launch = launchRequest(application.arguments().mid(1), QDir::currentPath());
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

    pelmora::startApp(
        engine, messenger,
        [](QQuickWindow* window) {
            MainWindow::applyMainWindowSetup(window, QGuiApplication::primaryScreen());
        },
        [&instance, link](QQuickWindow* window) {
            // Another launch that started alongside may have claimed the name first: it takes the link.
            if (!instance.claim(link)) {
                QCoreApplication::exit(0);
                return;
            }
            forwardLaterLaunches(instance, window);
        });
    return application.exec();
}
