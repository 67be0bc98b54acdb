#pragma once

#include "tunnel_backend.h"
#include "tunnel_watcher.h"

#include <QTimer>

#include <chrono>
#include <functional>

// A tunnel that goes through the real stage sequence with realistic delays but moves no
// packets. Its state is a file in the runtime folder, and the stage is worked out from that
// file and the clock, so a simulated tunnel outlives the process like a real one and every
// process sees the same stage.
class SimulatedBackend : public TunnelBackend {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds prepareTime{150};
    static constexpr std::chrono::milliseconds handshakeTime{650};
    static constexpr std::chrono::milliseconds teardownTime{250};

    // Milliseconds since the epoch; tests step it by hand.
    using Clock = std::function<qint64()>;
    static qint64 systemClock();

    explicit SimulatedBackend(QString runtimeDir, QObject* parent = nullptr);
    // Every stage from now on is worked out with this clock, and the change is reported at once.
    void setClock(Clock clock);

    QString name() const override { return QStringLiteral("simulated"); }
    QString stage() const override;
    QCoro::Task<> start(TunnelStartRequest request) override;
    QCoro::Task<> stop(TunnelProtocol::StopArguments arguments) override;
    std::optional<TunnelRecord> record() const override;
    QCoro::Task<TunnelProtocol::InitializeAnswer>
    initialize(TunnelProtocol::InitializeArguments arguments) override;
    // With the coverage of the tunnel that is up, as the service reports it.
    TunnelProtocol::TunnelState state() const override;

private:
    QString statePath() const;
    void poll();

    QString m_runtimeDir;
    Clock m_clock = systemClock;
    QString m_lastStage;
    QTimer m_poll;
    TunnelWatcher m_watch;
};
