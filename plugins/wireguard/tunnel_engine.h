#pragma once

#include "handshake_reader.h"
#include "peer_renewal.h"
#include "platform/platform_exception.h"
#include "stall_watch.h"
#include "tunnel_config.h"
#include "tunnel_record.h"
#include "tunnel_start_request.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QProcessEnvironment>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

// The privileged half of the linux tunnel, run inside pelmora-tunnel-helper: it writes the
// configuration to the private folder, brings the interface up with wg-quick, watches its
// handshakes and takes it down again.
//
// Commands do not run side by side: the latest "start" or "stop" (or a failure found while
// watching) becomes the goal, and one driver works towards it step by step, checking before
// each step and each report that the goal has not changed meanwhile. So the last command wins
// and the stage always follows what the interface really is.
class TunnelEngine : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString runtimeDir;
        QString interfaceName;
        std::chrono::milliseconds handshakeDeadline{15000};
        std::chrono::seconds staleHandshake{180};
        std::chrono::seconds reconnectLimit{60};
        // How often the handshake is read while waiting for the first one.
        std::chrono::milliseconds handshakePoll{2};
    };

    // What runs beside the tunnel's own steps (the kill switch, the excluded programs, the leak
    // guard and the resolver): before wg-quick brings an interface up (a throw refuses the start),
    // once it has (a throw takes it down again), after a deliberate stop took it down, and whenever
    // the tunnel has gone, for whatever reason.
    struct Hooks {
        std::function<void(const TunnelConfig&)> beforeUp;
        std::function<void(const TunnelConfig&)> afterUp;
        std::function<void()> afterStop;
        std::function<void()> afterDown;
    };

    explicit TunnelEngine(Options options, QObject* parent = nullptr);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // Start-up: drops files whose interface is gone, adopts a tunnel whose start had finished, and
    // finishes (from its saved configuration) or takes down one that an earlier run left half made.
    void recover();
    QString stage() const { return m_stage; }
    // The location of the tunnel that is wanted or up; the record of the one that is there.
    QString location() const;
    const TunnelRecord& record() const { return m_record; }
    // The configuration of the tunnel that is up or coming up, read back from its file (which
    // exists only while there is one).
    std::optional<TunnelConfig> currentConfig() const;
    // The start the tunnel that is up or coming up was made from (its text as wg-quick was given
    // it, the endpoint pinned); none without one.
    std::optional<TunnelStartRequest> currentRequest() const;
    // Complete once the configuration is checked and written (or a later command took over);
    // the interface comes up afterwards.
    QCoro::Task<> start(TunnelStartRequest request);
    // A start that waits for its first handshake as long as the network is not there: a tunnel
    // brought back at boot, when the network may come much later. Once the route to the exit goes
    // out through a link that is up, the start's time limit runs. A later command replaces it as
    // any other.
    QCoro::Task<> resume(TunnelStartRequest request);
    // Complete once the interface is gone (or a later command took over). switching: a start for
    // another location follows, so the after-stop hook (which lifts the kill switch) is skipped.
    QCoro::Task<> stop(bool switching);

signals:
    void stageChanged(const QString& code);
    // The driver finished a step that a waiting command may care about.
    void progressed();

private:
    enum class Phase { Idle, Connecting, Connected, Reconnect };

    struct Goal {
        // Set for a start; without it the goal is to have no tunnel and then report endStage.
        std::optional<TunnelStartRequest> start;
        QString endStage;
        QString secret;
        bool switching = false;
        // A start without a time limit for its first handshake.
        bool patient = false;
    };

    quint64 setGoal(Goal goal);
    QCoro::Task<> awaitSettled(quint64 generation);
    QCoro::Task<> drive();
    QCoro::Task<> bringUp(quint64 generation, TunnelStartRequest request, QString secret, bool patient);
    QCoro::Task<> takeDown(quint64 generation, QString endStage, bool switching);
    QCoro::Task<> removeTunnel(TunnelRecord::Step step);
    bool current(quint64 generation) const { return generation == m_generation; }
    void settle(quint64 generation, std::optional<PlatformException> failure = std::nullopt);
    void setStage(const QString& code);
    void adopt(const TunnelRecord& record);
    void poll();
    void watchHandshake();
    // A patient start without a handshake yet: its time limit runs only while the uplink is there.
    void waitForTheExit(const QDateTime& now);
    // The newest handshake the exit answered: the kernel's, once it is not older than the last
    // renewal (which leaves the kernel with none).
    qint64 answeredHandshake();
    // Sent without an answer for a while, as to an exit that restarted without its sessions.
    bool stalled(const QDateTime& now);
    void renewSessions(const QDateTime& now);
    // The newest renewal while the exit has answered no handshake since; invalid without one.
    QDateTime unansweredRenewal() const;
    void resetWatch();
    void fail(const QString& why);
    QCoro::Task<bool> run(QString program, QStringList arguments);
    QString configPath() const;
    QString recordPath() const;
    void writeFiles(const TunnelStartRequest& request);
    void removeFiles();
    void tunnelGone();
    bool tunnelPresent() const;
    void startPolling(std::chrono::milliseconds interval);

    Options m_options;
    Hooks m_hooks;
    QProcessEnvironment m_environment;
    HandshakeReader m_handshakes;
    QString m_stage = QStringLiteral("disconnected");
    Phase m_phase = Phase::Idle;
    // Goals are numbered; the driver works on the newest one.
    quint64 m_generation = 0;
    Goal m_goal;
    bool m_driving = false;
    // The newest goal whose command may have its answer, and why it failed, if it did.
    quint64 m_settled = 0;
    std::optional<PlatformException> m_settledFailure;
    QString m_readFailure;
    QString m_secret;
    TunnelRecord m_record;
    // When a start without a handshake gives up; none for a patient one while the network is not
    // there.
    QDateTime m_deadline;
    bool m_patient = false;
    // What a patient start looks up its uplink with: the exit's address and the device's mark.
    QString m_endpoint;
    quint32 m_mark = 0;
    QDateTime m_reconnectSince;
    PeerRenewal m_renewal;
    qint64 m_answered = 0;
    QDateTime m_renewedAt;
    // The answered handshake as it was at the newest renewal.
    qint64 m_answeredAtRenewal = 0;
    // The reconnect tries: when the next one is due and the wait after it.
    QDateTime m_nextTry;
    qint64 m_backoffSecs = 1;
    int m_tries = 0;
    StallWatch m_stall;
    QTimer m_timer;
};
