#include "tunnel_engine.h"

#include "endpoint_pin.h"
#include "platform/next_signal.h"
#include "stale_handshake.h"
#include "tunnel_config.h"
#include "tunnel_log.h"
#include "tunnel_paths.h"
#include "uplink.h"

#include <QCoroProcess>
#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;

// Used instead of this process's own PATH, both to find the tools and as the PATH handed to the
// programs they call.
const QStringList systemBinDirs{"/usr/local/sbin", "/usr/local/bin", "/usr/sbin",
                                "/usr/bin",        "/sbin",          "/bin"};

// While idle, a tunnel that another process brings up is noticed; while up, the handshake age.
constexpr auto idlePoll = 1000ms;
constexpr auto upPoll = 1000ms;
// A renewal waits at least this long after the last one.
constexpr qint64 renewGapMs = 5000;
// A start that waits for the network looks for its handshake and the uplink this often.
constexpr auto patientPoll = 100ms;

QString tool(const QString& name) {
    const QString path = QStandardPaths::findExecutable(name, systemBinDirs);
    return path.isEmpty() ? name : path;
}

void writePrivateFile(const QString& path, const QString& text) {
    const QString dir = QFileInfo(path).absolutePath();
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // NewOnly fails on an existing path, so the old file goes first. If something else appears
    // there in between, the open fails instead of the key being written into it.
    QFile::remove(path);
    QFile file(path);
    // Created with owner-only permissions before any secret is written into it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(text.toUtf8()) < 0 || !file.flush())
        throw std::runtime_error("cannot write the tunnel configuration");
}

} // namespace

TunnelEngine::TunnelEngine(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_environment(QProcessEnvironment::systemEnvironment())
    , m_handshakes(m_options.interfaceName)
    , m_renewal(m_options.interfaceName, tool(QStringLiteral("wg"))) {
    m_environment.insert(QStringLiteral("PATH"), systemBinDirs.join(QLatin1Char(':')));
    if (!QFileInfo::exists(QStringLiteral("/sys/module/wireguard"))) {
        m_environment.insert(QStringLiteral("WG_QUICK_USERSPACE_IMPLEMENTATION"),
                             tool(QStringLiteral("wireguard-go")));
        m_environment.insert(QStringLiteral("WG_I_PREFER_BUGGY_USERSPACE_TO_POLISHED_KMOD"),
                             QStringLiteral("1"));
    }
    m_timer.setSingleShot(false);
    connect(&m_timer, &QTimer::timeout, this, &TunnelEngine::poll);
}

void TunnelEngine::setStage(const QString& code) {
    if (code == m_stage) return;
    m_stage = code;
    qCInfo(lcTunnel).noquote() << "stage" << code;
    emit stageChanged(code);
}

// Starting a running timer restarts it, so a new phase's interval applies at once.
void TunnelEngine::startPolling(std::chrono::milliseconds interval) {
    m_timer.start(interval);
}

QString TunnelEngine::configPath() const {
    return TunnelPaths::configPath(m_options.runtimeDir, m_options.interfaceName);
}

QString TunnelEngine::recordPath() const {
    return TunnelPaths::recordPath(m_options.runtimeDir, m_options.interfaceName);
}

// Either trace is enough, so what an interrupted start left behind, such as a configuration
// without an interface, is also cleared away by the next goal.
bool TunnelEngine::tunnelPresent() const {
    return TunnelPaths::interfacePresent(m_options.interfaceName) || QFileInfo::exists(configPath());
}

void TunnelEngine::writeFiles(const TunnelStartRequest& request) {
    m_record = TunnelRecord{
        m_options.interfaceName, request.location, request.serverAddress, {}, TunnelRecord::Step::Starting};
    // The record first: a run cut off after it finds the start it has to finish or undo.
    m_record.write(recordPath());
    writePrivateFile(configPath(), request.wgQuickConfig);
}

void TunnelEngine::removeFiles() {
    QFile::remove(configPath());
    QFile::remove(recordPath());
    m_record = {};
}

QString TunnelEngine::location() const {
    return m_goal.start ? m_goal.start->location : m_record.location;
}

std::optional<TunnelConfig> TunnelEngine::currentConfig() const {
    QFile file(configPath());
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    try {
        return TunnelConfig::parse(QString::fromUtf8(file.readAll()));
    } catch (const std::exception& failure) {
        qCWarning(lcTunnel).noquote() << "the tunnel's configuration file is unreadable:" << failure.what();
        return std::nullopt;
    }
}

std::optional<TunnelStartRequest> TunnelEngine::currentRequest() const {
    QFile file(configPath());
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return TunnelStartRequest{m_record.endpoint, QString::fromUtf8(file.readAll()), {}, location()};
}

void TunnelEngine::recover() {
    QDir().mkpath(m_options.runtimeDir);
    startPolling(idlePoll);
    const QDir configs(TunnelPaths::configDir(m_options.runtimeDir));
    for (const QFileInfo& file : configs.entryInfoList({QStringLiteral("*.conf")}, QDir::Files)) {
        if (TunnelPaths::interfacePresent(file.completeBaseName())) continue;
        // A start of this service's own tunnel cut off before the link existed is finished below.
        const QString record = TunnelPaths::recordPath(m_options.runtimeDir, file.completeBaseName());
        const std::optional<TunnelRecord> left = TunnelRecord::read(record);
        if (file.completeBaseName() == m_options.interfaceName && left &&
            left->step == TunnelRecord::Step::Starting)
            continue;
        QFile::remove(file.filePath());
        QFile::remove(record);
    }
    const bool present = TunnelPaths::interfacePresent(m_options.interfaceName);
    const bool configured = QFileInfo::exists(configPath());
    if (!present && !configured) {
        QFile::remove(recordPath());
        return;
    }
    const std::optional<TunnelRecord> record = TunnelRecord::read(recordPath());
    // Without a record nothing says how far the last run got.
    const int step = record ? int(record->step) : -1;
    if (present && configured && step == int(TunnelRecord::Step::Up)) {
        adopt(*record);
        return;
    }
    if (configured && step == int(TunnelRecord::Step::Starting)) {
        // A start was under way when the last run ended: its goal still stands, so it is made again
        // from the beginning rather than taken for finished.
        QFile file(configPath());
        if (file.open(QIODevice::ReadOnly)) {
            qCInfo(lcTunnel).noquote()
                << "finishing the start of" << m_options.interfaceName << "that the last run left half made";
            start(TunnelStartRequest{
                record->endpoint, QString::fromUtf8(file.readAll()), {}, record->location});
            return;
        }
    }
    // A stop cut off half-way was deliberate and lifts the guards; anything else keeps them until
    // the flags say otherwise.
    qCInfo(lcTunnel).noquote() << "taking down the half-made tunnel" << m_options.interfaceName;
    setGoal(
        Goal{std::nullopt, QStringLiteral("disconnected"), {}, step != int(TunnelRecord::Step::Stopping)});
}

void TunnelEngine::adopt(const TunnelRecord& record) {
    m_record = record;
    m_patient = false;
    const QDateTime now = QDateTime::currentDateTime();
    // Connected again only with a recent handshake: one that came up before is watched as coming
    // back, one that never had a handshake gets the start's time limit.
    m_phase = m_record.connectedAt ? Phase::Reconnect : Phase::Connecting;
    resetWatch();
    m_reconnectSince = now;
    m_nextTry = now.addSecs(m_backoffSecs);
    m_deadline = now.addMSecs(m_options.handshakeDeadline.count());
    startPolling(m_phase == Phase::Connecting ? m_options.handshakePoll : upPoll);
    watchHandshake();
    if (m_phase == Phase::Connecting) setStage(QStringLiteral("connecting"));
    if (m_phase == Phase::Reconnect) setStage(QStringLiteral("reconnect"));
    qCInfo(lcTunnel).noquote() << "adopted the tunnel" << m_options.interfaceName << "-" << m_stage;
}

QCoro::Task<> TunnelEngine::start(TunnelStartRequest request) {
    // Throws on a bad configuration before a goal is set, so a running tunnel is not disturbed.
    const TunnelConfig config = TunnelConfig::parse(request.wgQuickConfig);
    // No temporaries inside a co_await expression: GCC 12 destroys them twice.
    const quint64 generation = setGoal(Goal{std::move(request), {}, config.privateKey});
    co_await awaitSettled(generation);
}

QCoro::Task<> TunnelEngine::resume(TunnelStartRequest request) {
    const TunnelConfig config = TunnelConfig::parse(request.wgQuickConfig);
    Goal goal{std::move(request), {}, config.privateKey};
    goal.patient = true;
    const quint64 generation = setGoal(std::move(goal));
    co_await awaitSettled(generation);
}

QCoro::Task<> TunnelEngine::stop(bool switching) {
    // The end stage also tells takeDown why it runs: "disconnected" marks a deliberate stop, while
    // fail uses "no_connection".
    const quint64 generation = setGoal(Goal{std::nullopt, QStringLiteral("disconnected"), {}, switching});
    co_await awaitSettled(generation);
}

quint64 TunnelEngine::setGoal(Goal goal) {
    m_goal = std::move(goal);
    const quint64 generation = ++m_generation;
    // A command still waiting for an older goal is answered now: it has been taken over.
    emit progressed();
    // A running loop picks up the new goal by itself. Otherwise drive runs from here to its first
    // suspension, so the goal may already be settled when this returns.
    if (!m_driving) drive();
    return generation;
}

QCoro::Task<> TunnelEngine::awaitSettled(quint64 generation) {
    QPointer self = this;
    while (self && current(generation) && m_settled < generation) {
        NextSignal progress(this, &TunnelEngine::progressed);
        co_await progress;
    }
    if (self && m_settled == generation && m_settledFailure) throw *m_settledFailure;
}

void TunnelEngine::settle(quint64 generation, std::optional<PlatformException> failure) {
    m_settled = generation;
    m_settledFailure = std::move(failure);
    // Sent after both fields are set, since the waiting commands read them when they resume.
    emit progressed();
}

QCoro::Task<> TunnelEngine::drive() {
    QPointer self = this;
    m_driving = true;
    quint64 driven = 0;
    while (driven != m_generation) {
        driven = m_generation;
        const Goal goal = m_goal;
        try {
            if (goal.start)
                co_await bringUp(driven, *goal.start, goal.secret, goal.patient);
            else
                co_await takeDown(driven, goal.endStage, goal.switching);
        } catch (const std::exception& failure) {
            qCWarning(lcTunnel).noquote() << "tunnel step failed:" << failure.what();
            if (self && current(driven) && m_settled < driven)
                settle(driven,
                       PlatformException(QStringLiteral("tunnel_failed"), QString::fromUtf8(failure.what())));
        }
        if (!self) co_return;
    }
    m_driving = false;
}

QCoro::Task<> TunnelEngine::bringUp(quint64 generation, TunnelStartRequest request, QString secret,
                                    bool patient) {
    QPointer self = this;
    setStage(QStringLiteral("prepare"));
    if (tunnelPresent()) {
        // Replaced by the new one: its guards stay for it.
        co_await removeTunnel(TunnelRecord::Step::Switching);
        if (!self || !current(generation)) co_return;
    }
    m_secret = std::move(secret);
    TunnelConfig config;
    try {
        // The table and wg-quick use the one address resolved here.
        request.wgQuickConfig = EndpointPin::pin(request.wgQuickConfig);
        config = TunnelConfig::parse(request.wgQuickConfig);
        request.wgQuickConfig = TunnelConfig::withoutDns(request.wgQuickConfig);
        writeFiles(request);
        if (m_hooks.beforeUp) m_hooks.beforeUp(config);
    } catch (const std::exception& failure) {
        removeFiles();
        m_secret.clear();
        m_phase = Phase::Idle;
        startPolling(idlePoll);
        setStage(QStringLiteral("disconnected"));
        settle(generation,
               PlatformException(QStringLiteral("start_failed"), QString::fromUtf8(failure.what())));
        co_return;
    }
    settle(generation);
    // Commands read together with this one are taken in before wg-quick runs.
    co_await QCoro::sleepFor(0ms);
    if (!self || !current(generation)) co_return;
    setStage(QStringLiteral("connecting"));
    // A patient start gets its time limit only once the network is there (watchHandshake).
    m_patient = patient;
    m_deadline =
        patient ? QDateTime() : QDateTime::currentDateTime().addMSecs(m_options.handshakeDeadline.count());
    const QStringList arguments{QStringLiteral("up"), configPath()};
    const QString wgQuick = tool(QStringLiteral("wg-quick"));
    const bool up = co_await run(wgQuick, arguments);
    // What a later command finds here, it takes down itself.
    if (!self || !current(generation)) co_return;
    if (!up) {
        fail(QStringLiteral("wg-quick could not bring the interface up"));
        co_return;
    }
    try {
        if (m_hooks.afterUp) m_hooks.afterUp(config);
    } catch (const std::exception& failure) {
        fail(QString::fromUtf8(failure.what()));
        co_return;
    }
    // Every step is made; only now may a handshake make it "connected".
    m_record.step = TunnelRecord::Step::Up;
    try {
        m_record.write(recordPath());
    } catch (const std::exception& failure) {
        fail(QString::fromUtf8(failure.what()));
        co_return;
    }
    m_phase = Phase::Connecting;
    resetWatch();
    // Without a keepalive nothing is sent until something uses the tunnel, and WireGuard makes
    // no handshake before it sends: one keepalive goes out now.
    if (!config.keepalive) renewSessions(QDateTime::currentDateTime());
    if (patient) {
        m_endpoint = config.peerEndpoint;
        m_mark = Uplink::deviceMark(tool(QStringLiteral("wg")), m_options.interfaceName).value_or(0);
    }
    startPolling(patient ? patientPoll : m_options.handshakePoll);
    watchHandshake();
}

QCoro::Task<> TunnelEngine::takeDown(quint64 generation, QString endStage, bool switching) {
    QPointer self = this;
    if (tunnelPresent()) {
        // A failure keeps its busy stage until the tunnel is gone.
        if (endStage == QLatin1String("disconnected")) setStage(QStringLiteral("disconnecting"));
        const bool deliberate = !switching && endStage == QLatin1String("disconnected");
        co_await removeTunnel(deliberate ? TunnelRecord::Step::Stopping : TunnelRecord::Step::Switching);
        if (!self || !current(generation)) co_return;
    }
    m_phase = Phase::Idle;
    startPolling(idlePoll);
    // Only a deliberate stop lifts what guards the tunnel; a failure leaves it in place, and so
    // does a switch, whose next start replaces it without a gap.
    if (switching) {
        qCInfo(lcTunnel) << "stopped for a switch of location: the guards stay";
    } else if (endStage == QLatin1String("disconnected") && m_hooks.afterStop) {
        try {
            m_hooks.afterStop();
        } catch (const std::exception& failure) {
            qCWarning(lcTunnel).noquote() << "after the stop:" << failure.what();
        }
    }
    setStage(endStage);
    settle(generation);
}

QCoro::Task<> TunnelEngine::removeTunnel(TunnelRecord::Step step) {
    QPointer self = this;
    // Noted first, so a run cut off half-way through the stop does not take what is left for a
    // tunnel that is up.
    m_record.interfaceName = m_options.interfaceName;
    m_record.step = step;
    try {
        m_record.write(recordPath());
    } catch (const std::exception& failure) {
        qCWarning(lcTunnel) << failure.what();
    }
    if (QFileInfo::exists(configPath()) && TunnelPaths::interfacePresent(m_options.interfaceName)) {
        const QStringList arguments{QStringLiteral("down"), configPath()};
        const QString wgQuick = tool(QStringLiteral("wg-quick"));
        co_await run(wgQuick, arguments);
        if (!self) co_return;
    }
    // Without its configuration file (or when wg-quick gave up) the link itself is deleted.
    if (TunnelPaths::interfacePresent(m_options.interfaceName)) {
        const QStringList arguments{QStringLiteral("link"), QStringLiteral("delete"), QStringLiteral("dev"),
                                    m_options.interfaceName};
        const QString ip = tool(QStringLiteral("ip"));
        co_await run(ip, arguments);
        if (!self) co_return;
    }
    removeFiles();
    m_secret.clear();
    tunnelGone();
}

void TunnelEngine::tunnelGone() {
    if (!m_hooks.afterDown) return;
    try {
        m_hooks.afterDown();
    } catch (const std::exception& failure) {
        qCWarning(lcTunnel).noquote() << "after the tunnel went:" << failure.what();
    }
}

// Takes the same route as a stop, as a new goal. Called from within bringUp it only queues the
// goal, which the running loop takes next; called from poll it starts the loop.
void TunnelEngine::fail(const QString& why) {
    qCWarning(lcTunnel).noquote() << why << "- taking the tunnel down";
    setGoal(Goal{std::nullopt, QStringLiteral("no_connection"), {}});
}

void TunnelEngine::poll() {
    if (m_driving) return;
    const bool present = TunnelPaths::interfacePresent(m_options.interfaceName);
    if (m_phase == Phase::Idle) {
        if (present && QFileInfo::exists(configPath())) {
            const std::optional<TunnelRecord> record = TunnelRecord::read(recordPath());
            if (record && record->step == TunnelRecord::Step::Up) adopt(*record);
        }
        return;
    }
    if (!present) {
        // Someone else took the interface down.
        m_phase = Phase::Idle;
        startPolling(idlePoll);
        removeFiles();
        tunnelGone();
        setStage(QStringLiteral("disconnected"));
        return;
    }
    watchHandshake();
}

void TunnelEngine::resetWatch() {
    m_answered = 0;
    m_renewedAt = {};
    m_answeredAtRenewal = 0;
    m_backoffSecs = 1;
    m_tries = 0;
    m_stall.reset();
}

qint64 TunnelEngine::answeredHandshake() {
    qint64 handshake = 0;
    try {
        handshake = m_handshakes.latestHandshake();
        m_readFailure.clear();
    } catch (const std::exception& failure) {
        // Counts as no handshake; the same failure again is not logged again.
        const QString why = QString::fromUtf8(failure.what());
        if (why != m_readFailure) qCWarning(lcTunnel).noquote() << "cannot read the handshake:" << why;
        m_readFailure = why;
    }
    if (handshake > 0 && (!m_renewedAt.isValid() || handshake >= m_renewedAt.toSecsSinceEpoch()))
        m_answered = std::max(m_answered, handshake);
    return m_answered;
}

bool TunnelEngine::stalled(const QDateTime& now) {
    const std::optional<PeerRenewal::Transfer> transfer = m_renewal.transfer();
    if (!transfer) return false;
    return m_stall.stalled(transfer->received, transfer->sent, now) &&
           (!m_renewedAt.isValid() || m_renewedAt.msecsTo(now) >= renewGapMs);
}

QDateTime TunnelEngine::unansweredRenewal() const {
    return m_answered == m_answeredAtRenewal ? m_renewedAt : QDateTime();
}

void TunnelEngine::renewSessions(const QDateTime& now) {
    m_renewedAt = now;
    m_answeredAtRenewal = m_answered;
    // Whatever was sent before is not waited for again.
    m_stall.reset();
    if (!m_renewal.renew()) qCWarning(lcTunnel).noquote() << "the sessions could not be renewed";
}

void TunnelEngine::watchHandshake() {
    const qint64 handshake = answeredHandshake();
    const QDateTime now = QDateTime::currentDateTime();
    const bool fresh =
        handshake > 0 && now.toSecsSinceEpoch() - handshake <= qint64(m_options.staleHandshake.count());
    switch (m_phase) {
    case Phase::Connecting:
        if (fresh) {
            m_phase = Phase::Connected;
            startPolling(upPoll);
            m_record.connectedAt = now;
            // Reported before the record is rewritten: that write may wait for the disk.
            setStage(QStringLiteral("connected"));
            try {
                m_record.write(recordPath());
            } catch (const std::exception& failure) {
                qCWarning(lcTunnel) << failure.what();
            }
        } else if (m_patient) {
            waitForTheExit(now);
        } else if (m_deadline.isValid() && now >= m_deadline) {
            fail(QStringLiteral("no handshake within the deadline"));
        }
        break;
    case Phase::Connected:
        switch (StaleHandshake::verdict(handshake, m_options.staleHandshake, unansweredRenewal(), now)) {
        case StaleHandshake::Verdict::Dropped:
            // The drop is reported; the tries to get the exit back follow with growing waits.
            m_phase = Phase::Reconnect;
            m_reconnectSince = now;
            m_backoffSecs = 1;
            m_tries = 0;
            m_nextTry = now.addSecs(m_backoffSecs);
            setStage(QStringLiteral("no_connection"));
            break;
        case StaleHandshake::Verdict::Probe:
            qCInfo(lcTunnel).noquote() << "the handshake is old: the sessions renewed to hear from the exit";
            renewSessions(now);
            break;
        case StaleHandshake::Verdict::Connected:
            if (stalled(now)) {
                qCInfo(lcTunnel).noquote()
                    << "sent without an answer: the sessions renewed for a new handshake";
                renewSessions(now);
            }
            break;
        }
        break;
    case Phase::Reconnect:
        if (fresh) {
            m_phase = Phase::Connected;
            m_stall.reset();
            setStage(QStringLiteral("connected"));
        } else if (m_reconnectSince.secsTo(now) >= qint64(m_options.reconnectLimit.count())) {
            fail(QStringLiteral("the tunnel did not recover"));
        } else if (now >= m_nextTry) {
            ++m_tries;
            qCInfo(lcTunnel).noquote() << "reconnect try" << m_tries;
            setStage(QStringLiteral("reconnect"));
            renewSessions(now);
            m_backoffSecs *= 2;
            m_nextTry = now.addSecs(m_backoffSecs);
        }
        break;
    case Phase::Idle:
        break;
    }
}

void TunnelEngine::waitForTheExit(const QDateTime& now) {
    // Without the network nothing can answer, however long that lasts; with it, an exit that does
    // not answer within a start's time limit (its key dropped, the exit gone) is given up, which
    // leaves the guards in place.
    const bool uplink = Uplink::present(m_endpoint, m_mark, m_options.interfaceName);
    if (!uplink) {
        if (m_deadline.isValid()) qCInfo(lcTunnel).noquote() << "the network went: waiting for it again";
        m_deadline = {};
        return;
    }
    if (!m_deadline.isValid()) {
        qCInfo(lcTunnel).noquote() << "the network is there: waiting" << m_options.handshakeDeadline.count()
                                   << "ms for the exit's answer";
        m_deadline = now.addMSecs(m_options.handshakeDeadline.count());
        // The tries made while it was not there hold the next one back by seconds: one goes now.
        renewSessions(now);
    } else if (now >= m_deadline) {
        fail(QStringLiteral("the exit did not answer while the network was there"));
    }
}

// Runs a program to its end and logs its output with the key masked. False stands for a failed
// start, a timeout, a crash or a non-zero exit code alike.
QCoro::Task<bool> TunnelEngine::run(QString program, QStringList arguments) {
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // With no input to read, a program that asks a question gets end of file instead of waiting
    // for an answer.
    process.setStandardInputFile(QProcess::nullDevice());
    auto wrapped = qCoro(process);
    co_await wrapped.start(program, arguments);
    const bool finished = co_await wrapped.waitForFinished(std::chrono::milliseconds(30000));
    const Sensitive secret(m_secret);
    for (const QString& line :
         QString::fromUtf8(process.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        qCInfo(lcTunnel).noquote() << redactSecret(line, secret);
    // Output is logged before this, so what a program printed before the 30 s ran out is kept.
    if (!finished) {
        process.kill();
        co_return false;
    }
    co_return process.exitStatus() == QProcess::NormalExit&& process.exitCode() == 0;
}
