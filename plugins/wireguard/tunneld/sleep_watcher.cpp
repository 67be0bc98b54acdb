/*
 * Subscribes to logind's sleep signal, which comes with true before sleep and false after it, and
 * passes on only the second as resumed().
 */
#include "sleep_watcher.h"

#include "tunnel_log.h"

SleepWatcher::SleepWatcher(QDBusConnection bus, QObject* parent)
    : QObject(parent) {
    // A failed subscription is only logged: the object lives on but never emits resumed().
    if (!bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                     QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                     this, SLOT(prepareForSleep(bool))))
        qCWarning(lcTunnel) << "cannot watch for sleep and resume";
}

void SleepWatcher::prepareForSleep(bool sleeping) {
    qCInfo(lcTunnel).noquote() << (sleeping ? "the machine goes to sleep" : "the machine woke up");
    if (!sleeping) emit resumed();
}
