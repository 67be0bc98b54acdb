#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// One running pelmora-vpn per user: the running instance listens on a local socket in the private
// runtime folder; a later launch hands its link (possibly empty) to it and exits. The name is
// claimed only once the root window exists, so a launch that fails to start never takes it.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(QString serverName = defaultServerName(), QObject* parent = nullptr);

    // <runtime folder>/<socketFileName>
    static QString defaultServerName();
    static constexpr auto socketFileName = "instance.sock";

    // True when this process is now the running instance. False when another instance took the
    // link; throws std::runtime_error when one answers the socket but never takes the link.
    bool claim(const QString& link);

    // True when a running instance took the link; false when none answers. Throws
    // std::runtime_error when one answers the socket but never takes the link.
    bool handOver(const QString& link);

signals:
    // A later launch's link; empty when it was started without one (bring the window forward).
    void linkReceived(const QString& link);

private:
    void acceptConnection();

    QString m_serverName;
    QLocalServer m_server;
};
