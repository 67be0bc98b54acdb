#include "app_delegate.h"
#include "main_window.h"
#include "plugin_registrant.h"
#include "single_instance.h"
#include "sysext_activator.h"

#include "platform/app_identity.h"
#include "platform/deep_links.h"
#include "platform/log.h"
#include "platform/messenger.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>

int main(int argc, char** argv) {
    AppIdentity::apply();
    QGuiApplication application(argc, argv);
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
    Messenger::setDefaultInstance(&messenger);
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    registerPlugins(messenger, application.arguments());
    registerSysExtChannel(messenger, SysExtActivator::shared());

    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &application, [](QObject* object) {
        if (auto* window = qobject_cast<QQuickWindow*>(object))
            MainWindow::applyMainWindowSetup(window, QGuiApplication::primaryScreen());
    });
    QObject::connect(&instance, &SingleInstance::linkReceived, &application, [&engine](const QString& text) {
        for (QObject* root : engine.rootObjects()) {
            if (auto* window = qobject_cast<QQuickWindow*>(root)) {
                window->show();
                window->raise();
                window->requestActivate();
            }
        }
        if (const auto link = DeepLinks::linkFromArguments({text})) DeepLinks::instance().deliver(*link);
    });

    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Pelmora/ProbeMain.qml")));
    if (engine.rootObjects().isEmpty()) return 1;
    return application.exec();
}
