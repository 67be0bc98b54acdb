/*
 * Plays a tunnel from a small JSON file and a clock. start() and stop() save what was asked and
 * when; stage(), record() and state() read that file afresh on each call, so memory holds only the
 * last reported stage. poll() compares the present stage with that one and emits the signals when
 * they differ. It runs from the timer, from the watcher on the runtime folder, and directly after
 * each start, stop or change of clock.
 */
#include "simulated_backend.h"

#include "platform/tunnel_coverage.h"
#include "tunnel_config.h"
#include "tunnel_log.h"
#include "tunnel_paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <stdexcept>

namespace {

struct SimulatedState {
    bool up = false;
    // The backend's clock, in milliseconds, at the last start or stop; `up` tells which of the two
    // it was.
    qint64 since = 0;
    bool reachable = true;
    // The started configuration routes all traffic (what the kill switch needs).
    bool fullTunnel = false;
    TunnelRecord record;
};

// A missing, unreadable, malformed or empty file gives nullopt, which the callers treat as no
// tunnel. A missing "reachable" counts as true, while the other flags default to false.
std::optional<SimulatedState> readState(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(file.read(64 * 1024)).object();
    if (object.isEmpty()) return std::nullopt;
    SimulatedState state;
    state.up = object.value(QLatin1String("up")).toBool();
    // JSON numbers are doubles, which hold whole numbers exactly up to 2^53, so milliseconds since
    // the epoch survive the round trip.
    state.since = qint64(object.value(QLatin1String("since")).toDouble());
    state.reachable = object.value(QLatin1String("reachable")).toBool(true);
    state.fullTunnel = object.value(QLatin1String("fullTunnel")).toBool();
    state.record.interfaceName = QString::fromLatin1(TunnelPaths::tunnelName);
    state.record.location = object.value(QLatin1String("location")).toString();
    state.record.endpoint = object.value(QLatin1String("endpoint")).toString();
    return state;
}

void writeState(const QString& path, const SimulatedState& state) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QJsonObject object{{QStringLiteral("up"), state.up},
                             {QStringLiteral("since"), double(state.since)},
                             {QStringLiteral("reachable"), state.reachable},
                             {QStringLiteral("fullTunnel"), state.fullTunnel},
                             {QStringLiteral("location"), state.record.location},
                             {QStringLiteral("endpoint"), state.record.endpoint}};
    // QSaveFile puts the new content in place only at commit(), so another process reading
    // meanwhile finds the old state or the new one, not half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(object).toJson()) < 0 || !file.commit())
        throw std::runtime_error("cannot write the simulated tunnel's state");
}

constexpr qint64 ms(std::chrono::milliseconds value) {
    return value.count();
}

} // namespace

SimulatedBackend::SimulatedBackend(QString runtimeDir, QObject* parent)
    : TunnelBackend(parent)
    , m_runtimeDir(std::move(runtimeDir))
    , m_watch(m_runtimeDir) {
    // Taken before the signals are connected, so a tunnel that was already up is not reported as a
    // change.
    m_lastStage = stage();
    // Another process's start or stop is seen at once; the clock moves the stages in between.
    connect(&m_watch, &TunnelWatcher::changed, this, &SimulatedBackend::poll);
    m_poll.setInterval(100);
    connect(&m_poll, &QTimer::timeout, this, &SimulatedBackend::poll);
    m_poll.start();
}

qint64 SimulatedBackend::systemClock() {
    return QDateTime::currentMSecsSinceEpoch();
}

void SimulatedBackend::setClock(Clock clock) {
    m_clock = std::move(clock);
    poll();
}

QString SimulatedBackend::statePath() const {
    return QDir(m_runtimeDir).filePath(QStringLiteral("simulated-tunnel.json"));
}

// With the times in the header, a started tunnel is in "prepare" up to an age of 149 ms,
// "connecting" from 150 to 799, and "connected" or "no_connection" from 800. A stopped one is
// "disconnecting" for its first 250 ms.
QString SimulatedBackend::stage() const {
    const auto state = readState(statePath());
    if (!state) return QStringLiteral("disconnected");
    const qint64 age = m_clock() - state->since;
    if (!state->up)
        return age < ms(teardownTime) ? QStringLiteral("disconnecting") : QStringLiteral("disconnected");
    if (age < ms(prepareTime)) return QStringLiteral("prepare");
    if (age < ms(prepareTime + handshakeTime)) return QStringLiteral("connecting");
    return state->reachable ? QStringLiteral("connected") : QStringLiteral("no_connection");
}

std::optional<TunnelRecord> SimulatedBackend::record() const {
    const auto state = readState(statePath());
    if (!state || !state->up || !state->reachable) return std::nullopt;
    TunnelRecord record = state->record;
    // Until the handshake time has passed the record has no connectedAt. The time is derived
    // rather than saved: a start at 1000 gives 1800, whenever it is asked for.
    if (stage() == QLatin1String("connected"))
        record.connectedAt = QDateTime::fromMSecsSinceEpoch(state->since + ms(prepareTime + handshakeTime));
    return record;
}

QCoro::Task<> SimulatedBackend::start(TunnelStartRequest request) {
    // Parsed before anything is written, so a refused configuration throws and leaves the saved
    // state as it was.
    const TunnelConfig config = TunnelConfig::parse(request.wgQuickConfig);
    SimulatedState state;
    state.up = true;
    state.since = m_clock();
    // Without a peer address a real tunnel never sees a handshake.
    state.reachable = !config.peerEndpoint.isEmpty();
    state.fullTunnel = config.carriesAllTraffic();
    state.record.location = request.location;
    state.record.endpoint = request.serverAddress;
    writeState(statePath(), state);
    qCInfo(lcTunnel) << "simulated tunnel starting for" << request.location;
    poll();
    co_return;
}

QCoro::Task<TunnelProtocol::InitializeAnswer>
SimulatedBackend::initialize(TunnelProtocol::InitializeArguments arguments) {
    Q_UNUSED(arguments);
    // No table here, but the same answer about the tunnel, so the app refuses alike.
    TunnelProtocol::InitializeAnswer answer;
    const auto state = readState(statePath());
    if (state && state->up) answer.fullTunnel = state->fullTunnel;
    co_return answer;
}

// The coverage comes straight from the file, not through record(), so it is also there for a
// tunnel that is up but unreachable.
TunnelProtocol::TunnelState SimulatedBackend::state() const {
    TunnelProtocol::TunnelState state = TunnelBackend::state();
    const auto saved = readState(statePath());
    if (saved && saved->up) state.coverage = TunnelCoverage::of(saved->fullTunnel);
    return state;
}

QCoro::Task<> SimulatedBackend::stop(TunnelProtocol::StopArguments arguments) {
    Q_UNUSED(arguments); // no table here
    const auto previous = readState(statePath());
    SimulatedState state;
    // A running tunnel gets the present time and tears down for 250 ms. Otherwise the time is set
    // 250 ms back, so the age is already past the teardown and the stage is "disconnected" at
    // once, also for a second stop during a teardown.
    state.up = false;
    // Stopping a tunnel that is not up has nothing to tear down.
    state.since = previous && previous->up ? m_clock() : m_clock() - ms(teardownTime);
    writeState(statePath(), state);
    qCInfo(lcTunnel) << "simulated tunnel stopping";
    poll();
    co_return;
}

// Reports the stage as it is now, so one that began and ended between two polls is skipped. The
// last stage is stored before the signals go out, so a slot that leads back here does not report
// it twice.
void SimulatedBackend::poll() {
    const QString current = stage();
    if (current == m_lastStage) return;
    m_lastStage = current;
    emit stateChanged();
    emit stageChanged(current);
}
