#include "platform/linux/freedesktop_notifications.h"

#include "platform/app_identity.h"
#include "platform/log.h"
#include "scan/download_watch.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <utility>

FreedesktopNotifications::FreedesktopNotifications(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus)) {
    m_bus.connect(QString::fromLatin1(service), QString::fromLatin1(path), QString::fromLatin1(service),
                  QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint, QString)));
}

void FreedesktopNotifications::send(const Notice& notice) {
    QStringList actions{QString::fromLatin1(defaultKey), DesktopTexts::showWindowAction()};
    if (notice.offersReconnect)
        actions << QString::fromLatin1(reconnectKey) << DesktopTexts::reconnectAction();
    notify(&m_tunnelId, notice.summary, notice.body, actions, notice.offersReconnect ? 2 : 1);
}

void FreedesktopNotifications::withdraw() {
    if (!m_tunnelId) return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                       QString::fromLatin1(service), QStringLiteral("CloseNotification"));
    call << std::exchange(m_tunnelId, 0u);
    m_bus.asyncCall(call);
}

void FreedesktopNotifications::sendThreat(const QString& summary, const QString& body) {
    notify(&m_threatId, summary, body,
           {QString::fromLatin1(defaultKey), DesktopTexts::showWindowAction(),
            QString::fromLatin1(quarantineKey), DownloadWatch::quarantineAction(),
            QString::fromLatin1(showInFolderKey), DownloadWatch::showInFolderAction()},
           2);
}

void FreedesktopNotifications::notify(uint* slot, const QString& summary, const QString& body,
                                      const QStringList& actions, uchar urgency) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                       QString::fromLatin1(service), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QString::fromLatin1(AppIdentity::identifier));
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(urgency));
    call << QString::fromUtf8(AppIdentity::applicationName) << *slot
         << QString::fromLatin1(AppIdentity::identifier) << summary << body << actions << hints << -1;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [slot](QDBusPendingCallWatcher* finished) {
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isError())
            qCWarning(lcShell) << "the desktop did not take a notification:" << reply.error().message();
        else
            *slot = reply.value();
        finished->deleteLater();
    });
}

void FreedesktopNotifications::actionInvoked(uint id, const QString& key) {
    const bool tunnel = id && id == m_tunnelId;
    const bool threat = id && id == m_threatId;
    if (!tunnel && !threat) return;
    if (key == QLatin1String(defaultKey))
        emit openInvoked();
    else if (tunnel && key == QLatin1String(reconnectKey))
        emit reconnectInvoked();
    else if (threat && key == QLatin1String(quarantineKey))
        emit quarantineInvoked();
    else if (threat && key == QLatin1String(showInFolderKey))
        emit showInFolderInvoked();
}
