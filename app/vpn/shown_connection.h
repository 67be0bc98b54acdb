#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class VpnConnection;

// The connection of the home screen that is open, so that the desktop's status icon and
// notifications follow the very state the window shows instead of keeping their own.
class ShownConnection : public QObject {
    Q_OBJECT
public:
    static ShownConnection& instance();

    // The open home screen's connection, or none while nobody is signed in.
    VpnConnection* connection() const;
    // The latest opened connection replaces the one before; when it goes, the one before it is
    // shown again (or none), so a short-lived home never leaves the icon without the tunnel.
    void attach(VpnConnection* connection);

signals:
    void changed();

private:
    ShownConnection() = default;
    void gone(QObject* connection);

    // Oldest first.
    QList<QPointer<VpnConnection>> m_connections;
};
