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
    QCoro::Task<> start(TunnelProtocol::StartArguments arguments) override;
    QCoro::Task<> stop(TunnelProtocol::StopArguments arguments) override;
    std::optional<TunnelRecord> record() const override;
    QCoro::Task<TunnelProtocol::InitializeAnswer>
    initialize(TunnelProtocol::InitializeArguments arguments) override;
    bool killSwitchActive() const override;
    TunnelProtocol::TunnelState state() const override { return m_state; }

    // Whether the service answers on the system bus (running, or started by the bus on demand);
    // the reason when it does not.
    static QString unavailableReason();

private slots:
    // The service's StateChanged; a state that does not fit is refused and the last one stays.
    void takeStateMap(const QVariantMap& map);

private:
    QCoro::Task<QVariant> call(QString method, QVariantMap arguments);
    void readState();
    void takeState(const TunnelProtocol::TunnelState& state);

    QDBusConnection m_bus;
    QDBusServiceWatcher m_watcher;
    TunnelProtocol::TunnelState m_state = noService();

    static TunnelProtocol::TunnelState noService();
};
