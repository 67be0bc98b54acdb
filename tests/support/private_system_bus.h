#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A system bus of the test's own: dbus-daemon with the rules of the machine's system bus and the
// tunnel service's installed bus policy, listening in a folder that every user can reach (so a
// second uid can call too). Root may own org.freedesktop.PolicyKit1 there, for a stand-in authority.
class PrivateSystemBus {
public:
    // Throws std::runtime_error when the daemon does not start.
    PrivateSystemBus();
    ~PrivateSystemBus();
    PrivateSystemBus(const PrivateSystemBus&) = delete;
    PrivateSystemBus& operator=(const PrivateSystemBus&) = delete;

    // One per test program, made on first use; it also sets DBUS_SYSTEM_BUS_ADDRESS here, so this
    // process's QDBusConnection::systemBus() and every program it starts use it.
    static PrivateSystemBus& shared();

    const QString& address() const { return m_address; }
    // A connection of its own (its own unique name), under this name inside this process.
    QDBusConnection connect(const QString& name) const;

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
};
