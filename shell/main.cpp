#include "app_delegate.h"
#include "main_window.h"
#include "plugin_registrant.h"
#include "single_instance.h"
#include "sysext_activator.h"

#include "main_entry.h"
#include "platform/app_identity.h"
#include "platform/deep_links.h"
#include "platform/messenger.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>

namespace {

void bringForward(QQmlApplicationEngine& engine) {
    for (QObject* root : engine.rootObjects()) {
        if (auto* window = qobject_cast<QQuickWindow*>(root)) {
            window->show();
            window->raise();
            window->requestActivate();
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    AppIdentity::apply();
    QGuiApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(AppIdentity::identifier));
    const AppDelegate delegate(application);

    SingleInstance instance;
    try {
        const auto link = DeepLinks::linkFromArguments(application.arguments().mid(1));
        if (!instance.claim(link ? link->toString() : QString())) return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }

    Messenger messenger;
    QQmlApplicationEngine engine;
    try {
        registerPlugins(messenger, application.arguments());
        registerSysExtChannel(messenger, SysExtActivator::shared());
    } catch (const std::exception& failure) {
        // A plug-in that cannot set up (no application folder) ends the start with its reason.
        std::fprintf(stderr, "Pelmora VPN could not start: %s\n", failure.what());
        return 1;
    }

    QObject::connect(&instance, &SingleInstance::linkReceived, &application, [&engine](const QString& text) {
        bringForward(engine);
        if (const auto link = DeepLinks::linkFromArguments({text})) DeepLinks::instance().deliver(*link);
    });

    pelmora::startApp(engine, messenger, [](QQuickWindow* window) {
        MainWindow::applyMainWindowSetup(window, QGuiApplication::primaryScreen());
    });
    return application.exec();
}
