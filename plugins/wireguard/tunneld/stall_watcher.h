#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// A tunnel that sends and hears nothing back, as after a restart of the exit that lost its
// sessions: WireGuard itself starts a new handshake only after 15 s of that. Once the client has
// sent data for a few seconds without receiving, the peers are set again from their own
// configuration, which drops the sessions, so the next packet starts a new handshake.
class StallWatcher : public QObject {
    Q_OBJECT
public:
    // active: whether a tunnel is up now.
    StallWatcher(QString interfaceName, std::function<bool()> active, QObject* parent = nullptr);

private:
    void check();
    bool wg(const QStringList& arguments, QByteArray* output = nullptr, const QByteArray& input = {}) const;
    void renewSessions();

    QString m_interfaceName;
    std::function<bool()> m_active;
    QString m_wg;
    QTimer m_timer;
    qint64 m_received = -1;
    qint64 m_sentAtReceive = 0;
    QDateTime m_receivedAt;
    QDateTime m_renewedAt;
};
