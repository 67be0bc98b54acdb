#pragma once

#include "tunnel_backend.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QProcessEnvironment>
#include <QTimer>

#include <chrono>

// The privileged half of the linux tunnel, run inside pelmora-tunnel-helper: it writes the
// configuration to the private folder, brings the interface up with wg-quick, watches its
// handshakes and takes it down again.
class TunnelEngine : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString runtimeDir;
        QString interfaceName;
        std::chrono::milliseconds handshakeDeadline{15000};
        std::chrono::seconds staleHandshake{180};
        std::chrono::milliseconds reconnectLimit{60000};
    };

    explicit TunnelEngine(Options options, QObject* parent = nullptr);

    // Start-up clean-up: drops files whose interface is gone and adopts a tunnel that is still up.
    void recover();
    QString stage() const { return m_stage; }
    // Accepted once the configuration is checked and written; the interface comes up afterwards.
    QCoro::Task<> start(TunnelStartRequest request);
    // Complete once the interface is gone.
    QCoro::Task<> stop();

signals:
    void stageChanged(const QString& code);

private:
    enum class Phase { Idle, Starting, Stopping, Connecting, Connected, Reconnect };

    void setStage(const QString& code);
    void adopt();
    QCoro::Task<> bringUp(quint64 generation);
    QCoro::Task<> tearDown();
    QCoro::Task<> fail(QString why);
    QCoro::Task<> poll();
    QCoro::Task<std::optional<qint64>> latestHandshake();
    QCoro::Task<bool> run(QString program, QStringList arguments);
    void removeFiles();
    void startPolling(std::chrono::milliseconds interval);

    Options m_options;
    QProcessEnvironment m_environment;
    QString m_stage = QStringLiteral("disconnected");
    Phase m_phase = Phase::Idle;
    quint64 m_generation = 0;
    bool m_polling = false;
    QString m_secret;
    TunnelRecord m_record;
    QDateTime m_deadline;
    QDateTime m_reconnectSince;
    QTimer m_timer;
};
