#pragma once

#include "tunnel_backend.h"
#include "tunnel_watcher.h"

#include <QTimer>

#include <chrono>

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

    explicit SimulatedBackend(QString runtimeDir, QObject* parent = nullptr);

    QString name() const override { return QStringLiteral("simulated"); }
    QString stage() const override;
    QCoro::Task<> start(TunnelStartRequest request) override;
    QCoro::Task<> stop() override;
    std::optional<TunnelRecord> record() const override;

private:
    QString statePath() const;
    void poll();

    QString m_runtimeDir;
    QString m_lastStage;
    QTimer m_poll;
    TunnelWatcher m_watch;
};
