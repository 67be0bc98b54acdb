/*
 * Turns notices into D-Bus calls and the buttons pressed on them back into signals. Tunnel and
 * threat notices each have a Place, and each request goes through request(), which performs it at
 * once or queues it while a Notify there is unanswered. The reply stores the notice's id, which
 * later replaces or closes that notice and matches incoming actions to their place.
 */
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
    request(m_tunnel, {false, notice.summary, notice.body, actions, uchar(notice.offersReconnect ? 2 : 1)});
}

void FreedesktopNotifications::withdraw() {
    // Queued like a notice, so a Notify still under way has delivered its id before the close
    // needs it.
    request(m_tunnel, {true, {}, {}, {}, 1});
}

void FreedesktopNotifications::sendThreat(const QString& summary, const QString& body) {
    request(m_threat, {false,
                       summary,
                       body,
                       {QString::fromLatin1(defaultKey), DesktopTexts::showWindowAction(),
                        QString::fromLatin1(quarantineKey), DownloadWatch::quarantineAction(),
                        QString::fromLatin1(showInFolderKey), DownloadWatch::showInFolderAction()},
                       2});
}

void FreedesktopNotifications::request(Place& place, Request request) {
    if (place.answering)
        place.waiting.append(std::move(request));
    else
        perform(place, request);
}

void FreedesktopNotifications::perform(Place& place, const Request& request) {
    const QString method = request.close ? QStringLiteral("CloseNotification") : QStringLiteral("Notify");
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(service), QString::fromLatin1(path), QString::fromLatin1(service), method);
    if (request.close) {
        // Nothing is known to be shown here, so there is nothing to close.
        if (!place.id) return;
        // Zeroing the id makes the next Notify open a new notice, and late actions of the closed
        // one no longer match.
        call << std::exchange(place.id, 0u);
        m_bus.asyncCall(call);
        return;
    }
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QString::fromLatin1(AppIdentity::identifier));
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(request.urgency));
    // An id of 0 asks for a new notice, any other replaces that one; the final -1 leaves the
    // expiry time to the desktop.
    call << QString::fromUtf8(AppIdentity::applicationName) << place.id
         << QString::fromLatin1(AppIdentity::identifier) << request.summary << request.body << request.actions
         << hints << -1;
    place.answering = true;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    // Holding the place by reference works because it is a member of this object, which is also
    // the connection's context.
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this, [this, &place](QDBusPendingCallWatcher* finished) {
            const QDBusPendingReply<uint> reply = *finished;
            // After an error the place keeps its earlier id, so the next notice still replaces the
            // one shown before.
            if (reply.isError())
                qCWarning(lcShell) << "the desktop did not take a notification:" << reply.error().message();
            else
                place.id = reply.value();
            finished->deleteLater();
            answered(place);
        });
}

void FreedesktopNotifications::answered(Place& place) {
    place.answering = false;
    // A close does not set answering, so the loop runs on until a Notify is sent. With close, A
    // and B waiting, it performs the close, sends A and stops; B goes after A's answer.
    while (!place.answering && !place.waiting.isEmpty())
        perform(place, place.waiting.takeFirst());
}

void FreedesktopNotifications::actionInvoked(uint id, const QString& key) {
    // The signal reports actions on other programs' notices too, and an empty place has id 0, so
    // zero must never match.
    const bool tunnel = id && id == m_tunnel.id;
    const bool threat = id && id == m_threat.id;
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
