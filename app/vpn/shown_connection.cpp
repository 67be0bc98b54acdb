/*
 * Keeps the opened connections in the order they were attached and gives out the newest one still
 * alive.
 */
#include "vpn/shown_connection.h"

#include "vpn/vpn_connection.h"

ShownConnection& ShownConnection::instance() {
    static ShownConnection* const shown = new ShownConnection;
    return *shown;
}

VpnConnection* ShownConnection::connection() const {
    for (auto it = m_connections.crbegin(); it != m_connections.crend(); ++it)
        if (*it) return *it;
    return nullptr;
}

void ShownConnection::attach(VpnConnection* connection) {
    if (!connection || connection == this->connection()) return;
    if (!m_connections.contains(connection))
        QObject::connect(connection, &QObject::destroyed, this, &ShownConnection::gone);
    // An older connection attached again moves to the end, A, B becoming B, A, without a second
    // destroyed handler.
    m_connections.removeAll(connection);
    m_connections.append(connection);
    emit changed();
}

void ShownConnection::gone(QObject* connection) {
    // Qt clears QPointers before it emits destroyed, so the null test finds the entry.
    m_connections.removeIf([connection](const QPointer<VpnConnection>& entry) {
        return !entry || static_cast<QObject*>(entry.data()) == connection;
    });
    emit changed();
}
