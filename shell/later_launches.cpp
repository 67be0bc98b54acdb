/*
 * Shows and raises the window for each text a later launch hands over, then decodes and delivers
 * it; the window is the connection's context, so forwarding ends with it.
 */
#include "later_launches.h"

#include "share_source.h"
#include "single_instance.h"

#include <QQuickWindow>

void forwardLaterLaunches(SingleInstance& instance, QQuickWindow* window) {
    QObject::connect(&instance, &SingleInstance::linkReceived, window, [window](const QString& text) {
        window->show();
        window->raise();
        window->requestActivate();
        deliverLaunch(decodeLaunch(text));
    });
}
