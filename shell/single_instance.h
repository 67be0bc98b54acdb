#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// One running pelmora-vpn per user: the first launch listens on a local socket in the private
// runtime folder; a later launch hands its link (possibly empty) to it and exits.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(QString serverName = defaultServerName(), QObject* parent = nullptr);

    static QString defaultServerName();

    // True when this process is now the running instance. False when another instance took the
    // link; throws std::runtime_error when one answers the socket but never takes the link.
    bool claim(const QString& link);

signals:
    // A later launch's link; empty when it was started without one (bring the window forward).
    void linkReceived(const QString& link);

private:
    bool handOver(const QString& link);
    void acceptConnection();

    QString m_serverName;
    QLocalServer m_server;
};
