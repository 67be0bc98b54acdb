#pragma once

#include "tunnel_backend.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QVariantMap>

// The app's side of the linux tunnel: a client of pelmora-tunneld on the system bus. Stages and
// the rest of the tunnel's state come from the service's StateChanged signal (and one State()
// read when the service appears), so every client shows what the service has.
class LinuxBackend : public TunnelBackend {
    Q_OBJECT
public:
    explicit LinuxBackend(QObject* parent = nullptr);

    QString name() const override { return QStringLiteral("linux"); }
    QString stage() const override;
    QCoro::Task<> start(TunnelStartRequest request) override;
    QCoro::Task<> stop(bool switching) override;
    std::optional<TunnelRecord> record() const override;
    QCoro::Task<TunnelProtocol::InitializeAnswer>
    initialize(TunnelProtocol::InitializeArguments arguments) override;
    bool killSwitchActive() const override;
    QVariantMap state() const override { return m_state; }

    // Whether the service answers on the system bus (running, or started by the bus on demand);
    // the reason when it does not.
    static QString unavailableReason();

private slots:
    void takeState(const QVariantMap& state);

private:
    QCoro::Task<QVariant> call(QString method, QVariantMap arguments);
    void readState();

    QDBusConnection m_bus;
    QDBusServiceWatcher m_watcher;
    QVariantMap m_state;
};
