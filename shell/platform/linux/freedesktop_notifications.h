#pragma once

#include "desktop/notice_rules.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>

// Desktop notifications through the session's notification service
// (org.freedesktop.Notifications). A notice about the tunnel replaces the tunnel's notice shown
// before, a threat notice the threat's one, so neither takes the other away; the actions of the
// latest of each come back as signals. A notice waits until the desktop has answered for the one
// before it in its place, so it replaces that one however slowly the desktop answers.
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
    // Whether a notice is still on its way, waiting for the desktop to answer for one before it.
    bool answering() const { return m_tunnel.answering || m_threat.answering; }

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
    // A notice to show, or (close) the one shown to take away.
    struct Request {
        bool close = false;
        QString summary;
        QString body;
        QStringList actions;
        uchar urgency = 1;
    };
    // One place on the desktop: the id of the notice shown there, whether the desktop has yet to
    // answer for the last request, and the requests waiting for that answer, in order.
    struct Place {
        uint id = 0;
        bool answering = false;
        QList<Request> waiting;
    };

    void request(Place& place, Request request);
    void perform(Place& place, const Request& request);
    void answered(Place& place);

    QDBusConnection m_bus;
    Place m_tunnel;
    Place m_threat;
};
