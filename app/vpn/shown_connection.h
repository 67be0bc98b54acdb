#pragma once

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
    VpnConnection* connection() const { return m_connection; }
    // The latest opened connection replaces the one before.
    void attach(VpnConnection* connection);

signals:
    void changed();

private:
    ShownConnection() = default;

    QPointer<VpnConnection> m_connection;
    QMetaObject::Connection m_gone;
};
