/*
 * Holds one process-wide pointer to the latest attached connection and emits changed whenever it
 * is replaced or destroyed.
 */
#include "vpn/shown_connection.h"

#include "vpn/vpn_connection.h"

ShownConnection& ShownConnection::instance() {
    static ShownConnection* const shown = new ShownConnection;
    return *shown;
}

void ShownConnection::attach(VpnConnection* connection) {
    if (connection == m_connection) return;
    // Otherwise the destruction of the earlier connection would later clear the pointer to its
    // successor.
    disconnect(m_gone);
    m_connection = connection;
    if (connection)
        m_gone = QObject::connect(connection, &QObject::destroyed, this, [this] {
            m_connection = nullptr;
            emit changed();
        });
    emit changed();
}
