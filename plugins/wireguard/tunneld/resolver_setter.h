#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringList>

// Points the system's resolver at the tunnel's DNS servers and puts back what was there, by the
// means the system has: systemd-resolved over its bus (the servers on the tunnel's link with the
// "~." routing domain, so every name goes there), else resolvconf, else /etc/resolv.conf written
// directly. What it did is noted in the state folder before it does it, so that a later run, after
// a crash of this one, undoes exactly that.
class ResolverSetter {
public:
    enum class Kind { Resolved, Resolvconf, File };

    ResolverSetter(QString stateDir, QString interfaceName, QDBusConnection bus,
                   QString resolvConfPath = QStringLiteral("/etc/resolv.conf"));

    // The kind this system offers now.
    Kind available() const;
    // entries: addresses are servers, anything else a search domain. Throws std::runtime_error.
    void set(const QStringList& entries);
    // Undoes what the note says was done (by this run or an earlier one); nothing without a note.
    void restore();
    bool isSet() const;

private:
    void setResolved(const QStringList& servers, const QStringList& domains);
    void restoreResolved();
    void runResolvconf(const QStringList& arguments, const QByteArray& input) const;
    void writeFile(const QStringList& servers, const QStringList& domains);
    void restoreFile();
    QString notePath() const;
    QString savedPath() const;

    QString m_stateDir;
    QString m_interfaceName;
    QDBusConnection m_bus;
    QString m_resolvConf;
};
