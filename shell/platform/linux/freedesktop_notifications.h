#pragma once

#include "desktop/notice_rules.h"

#include <QDBusConnection>
#include <QObject>

// Desktop notifications through the session's notification service
// (org.freedesktop.Notifications). A notice about the tunnel replaces the tunnel's notice shown
// before, a threat notice the threat's one, so neither takes the other away; the actions of the
// latest of each come back as signals.
class FreedesktopNotifications : public QObject {
    Q_OBJECT
public:
    static constexpr auto service = "org.freedesktop.Notifications";
    static constexpr auto path = "/org/freedesktop/Notifications";
    static constexpr auto reconnectKey = "reconnect";
    static constexpr auto defaultKey = "default";

    explicit FreedesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus(),
                                      QObject* parent = nullptr);

    void send(const Notice& notice);
    // Takes the tunnel's notice shown last off the desktop.
    void withdraw();
    // A threat in the downloads, with the actions Quarantine and Show in folder.
    void sendThreat(const QString& summary, const QString& body);

    static constexpr auto quarantineKey = "quarantine";
    static constexpr auto showInFolderKey = "show-in-folder";

signals:
    void reconnectInvoked();
    void openInvoked();
    void quarantineInvoked();
    void showInFolderInvoked();

private slots:
    void actionInvoked(uint id, const QString& key);

private:
    // slot: the id of the notice this one replaces, set to the new one's when the desktop answers.
    void notify(uint* slot, const QString& summary, const QString& body, const QStringList& actions,
                uchar urgency);

    QDBusConnection m_bus;
    uint m_tunnelId = 0;
    uint m_threatId = 0;
};
