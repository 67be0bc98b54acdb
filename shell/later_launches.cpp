#include "later_launches.h"

#include "single_instance.h"

#include "platform/deep_links.h"

#include <QQuickWindow>

void forwardLaterLaunches(SingleInstance& instance, QQuickWindow* window) {
    QObject::connect(&instance, &SingleInstance::linkReceived, window, [window](const QString& text) {
        window->show();
        window->raise();
        window->requestActivate();
        if (const auto link = DeepLinks::linkFromArguments({text})) DeepLinks::instance().deliver(*link);
    });
}
