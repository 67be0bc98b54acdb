#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <memory>

// The machine's routes, addresses and links through rtnetlink: changed() once a burst of changes
// has settled, for every change but the tunnel's own (its interface and its routing table).
class RouteWatcher : public QObject {
    Q_OBJECT
public:
    // Throws std::runtime_error when the netlink socket cannot be opened.
    explicit RouteWatcher(QString tunnelInterface, QObject* parent = nullptr);
    ~RouteWatcher() override;

signals:
    void changed();

private:
    void read();

    QString m_tunnelInterface;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_settle;
};

// What heals a tunnel after a network change: WireGuard keeps sending from the address it last
// used, so the endpoint is set again (the source is chosen anew by the routes now) and a
// keepalive goes out at once, which tells the exit where the client is now.
class RoamNudge : public QObject {
    Q_OBJECT
public:
    explicit RoamNudge(QString interfaceName, QObject* parent = nullptr);
    // endpoint: the pinned numeric "host:port" of the tunnel that is up.
    void nudge(const QString& endpoint);

private:
    bool wg(const QStringList& arguments, QByteArray* output = nullptr) const;

    QString m_interfaceName;
    QString m_wg;
};
