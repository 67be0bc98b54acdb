/*
 * Serves the tunnel engine and the kill switch to D-Bus clients. Each slot sets a delayed reply
 * and hands the connection and message to a coroutine; those that change something ask for
 * authorization, then act in the order the calls came, which m_order keeps. A stage change of the
 * engine and a carried-out initialize both end in publish, which signals the whole state and then
 * brings the kept tunnel file into line. m_flags is shared by all of this and stays empty until
 * restoreFlags or a client sets it, so restoreFlags has to run before resumeKeptTunnel.
 */
#include "tunnel_service.h"

#include "firewall_reading.h"
#include "kept_tunnel.h"
#include "platform/platform_exception.h"
#include "platform/tunnel_coverage.h"
#include "polkit_authority.h"
#include "tunnel_log.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSaveFile>

#include <utility>

namespace {

// These names are the keys of the saved flags file, so after a rename an older file reads as if
// that flag were missing.
const QString killSwitchKey = QStringLiteral("killSwitch");
const QString wantedKey = QStringLiteral("tunnelWanted");
const QString localKey = QStringLiteral("allowLocalNetworks");
const QString persistentKey = QStringLiteral("persistent");

// Values are given by position, so their order has to follow KillSwitch::Flags. A missing key
// reads as false, except that local networks are allowed: {"killSwitch": true} gives enabled, no
// tunnel wanted, local networks allowed, not persistent.
KillSwitch::Flags flagsFrom(const QVariantMap& map) {
    return {map.value(killSwitchKey).toBool(), map.value(wantedKey).toBool(),
            map.value(localKey, true).toBool(), map.value(persistentKey).toBool()};
}

QVariantMap mapOf(const KillSwitch::Flags& flags) {
    return {{killSwitchKey, flags.enabled},
            {wantedKey, flags.tunnelWanted},
            {localKey, flags.allowLocalNetworks},
            {persistentKey, flags.persistent}};
}

} // namespace

TunnelService::TunnelService(TunnelEngine& engine, KillSwitch& killSwitch, QString flagsPath,
                             QString keptTunnelPath, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
    , m_killSwitch(killSwitch)
    , m_flagsPath(std::move(flagsPath))
    , m_keptTunnelPath(std::move(keptTunnelPath)) {
    // The time is set before publish because state() reads it for the report.
    connect(&m_engine, &TunnelEngine::stageChanged, this, [this] {
        m_stageSince = QDateTime::currentDateTime();
        publish();
    });
}

void TunnelService::restoreFlags() {
    QFile file(m_flagsPath);
    const QVariantMap saved = file.open(QIODevice::ReadOnly)
                                  ? QJsonDocument::fromJson(file.readAll()).object().toVariantMap()
                                  : QVariantMap();
    // A missing, unreadable or malformed file gives an empty map and lands here too. saveFlags
    // writes all four keys, so this one is enough to tell a usable file.
    if (!saved.contains(killSwitchKey)) {
        // After a reboot only the persistent record is left to say what the table is for.
        m_flags = m_killSwitch.keptFlags();
        // With m_flags still empty, state() reports default flags and the first client that sends
        // flags needs the kill-switch permission.
        if (!m_flags) return;
        m_killSwitch.configure(*m_flags, m_engine.currentConfig());
        // Written out so that the next restart finds the flags in the file and need not fall back
        // to the record.
        saveFlags();
        qCInfo(lcTunnel).noquote() << "kill-switch flags of the persistent record: on, persistent";
        return;
    }
    m_flags = flagsFrom(saved);
    m_killSwitch.configure(*m_flags, m_engine.currentConfig());
    qCInfo(lcTunnel).noquote()
        << "kill-switch flags of the last run:"
        << QJsonDocument(QJsonObject::fromVariantMap(saved)).toJson(QJsonDocument::Compact);
}

// Runs only for flags that ask for all of it (enabled, tunnel wanted, persistent) and an engine
// that has neither a tunnel nor a start under way, so a recovered tunnel is left alone.
void TunnelService::resumeKeptTunnel() {
    if (m_keptTunnelPath.isEmpty() || !m_flags || !m_flags->enabled || !m_flags->tunnelWanted ||
        !m_flags->persistent || m_engine.stage() != QLatin1String("disconnected") || m_engine.currentConfig())
        return;
    const std::optional<KillSwitchRules> rules = m_killSwitch.keptRules();
    const std::optional<TunnelStartRequest> kept = KeptTunnel::read(m_keptTunnelPath);
    if (!rules || !kept) return;
    // The file and the table's record are written separately and can differ; a tunnel the table
    // does not let through would come up only to be blocked.
    if (!KeptTunnel::passes(*kept, *rules)) {
        qCWarning(lcTunnel).noquote()
            << "the kept tunnel is not the one the kept table lets through - not resumed";
        return;
    }
    qCInfo(lcTunnel).noquote() << "bringing back the kept tunnel for" << kept->location
                               << "- waiting for the network";
    m_engine.resume(*kept);
}

// Called after every report, so it has to be cheap when nothing changed and leave the file alone
// while the tunnel is between stages.
void TunnelService::keepTunnel() {
    if (m_keptTunnelPath.isEmpty()) return;
    const std::optional<KillSwitchRules> rules = m_killSwitch.keptRules();
    if (!rules) {
        // m_keptText is empty at each start of the service, so the disk is asked as well;
        // otherwise a file from an earlier run would stay behind.
        if (!m_keptText.isEmpty() || QFile::exists(m_keptTunnelPath)) KeptTunnel::remove(m_keptTunnelPath);
        m_keptText.clear();
        return;
    }
    // While the record stands, a stop or a failing start leaves the last connected tunnel in the
    // file.
    if (m_engine.stage() != QLatin1String("connected")) return;
    const std::optional<TunnelStartRequest> current = m_engine.currentRequest();
    // Applies the same test as resumeKeptTunnel, so a tunnel that would be turned down at the next
    // boot does not replace the one kept.
    if (!current || current->wgQuickConfig == m_keptText || !KeptTunnel::passes(*current, *rules)) return;
    if (!KeptTunnel::write(m_keptTunnelPath, *current)) {
        qCWarning(lcTunnel).noquote() << "cannot keep the tunnel in" << m_keptTunnelPath;
        return;
    }
    // Set only after a successful write, so a failed one is tried again at the next report.
    m_keptText = current->wgQuickConfig;
}

// QSaveFile puts the new content in place only at commit, so an interrupted write leaves the old
// flags whole. A failure is only logged: the flags stay in force for this run.
void TunnelService::saveFlags() const {
    if (!m_flags) return;
    QSaveFile file(m_flagsPath);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(QJsonObject::fromVariantMap(mapOf(*m_flags))).toJson()) < 0 ||
        !file.commit())
        qCWarning(lcTunnel).noquote() << "cannot keep the kill-switch flags in" << m_flagsPath;
}

// Location, endpoint and connection time are blanked when disconnected, because the engine's
// record may still hold those of the last tunnel. Coverage follows the configuration instead of
// the stage.
TunnelProtocol::TunnelState TunnelService::state() const {
    const QString stage = m_engine.stage();
    const bool idle = stage == QLatin1String("disconnected");
    const std::optional<TunnelConfig> config = m_engine.currentConfig();
    const TunnelRecord& record = m_engine.record();
    TunnelProtocol::TunnelState state;
    state.stage = stage;
    state.location = idle ? QString() : m_engine.location();
    state.endpoint = idle ? QString() : record.endpoint;
    state.coverage = config ? TunnelCoverage::of(config->carriesAllTraffic()) : QString();
    state.killSwitchActive = m_killSwitch.active();
    state.stageSince = m_stageSince.toMSecsSinceEpoch();
    // Milliseconds since the epoch, with 0 for no connection.
    state.connectedAt = !idle && record.connectedAt ? record.connectedAt->toMSecsSinceEpoch() : qint64(0);
    state.killSwitch = m_flags.value_or(KillSwitch::Flags{});
    return state;
}

void TunnelService::publish() {
    emit StateChanged(state().encode());
    // After the report: the clients' answer does not wait for the disk.
    keepTunnel();
}

QVariantMap TunnelService::State() {
    return state().encode();
}

QVariantMap TunnelService::Firewall() {
    setDelayedReply(true);
    // Appended before the size is tested: a size of 1 means no reading is under way and this call
    // starts one, while a second call makes it 2 and only waits.
    m_firewallCalls.append(message());
    if (m_firewallCalls.size() == 1) readFirewall(connection());
    return {};
}

QCoro::Task<> TunnelService::readFirewall(QDBusConnection bus) {
    // The service may be destroyed while nft is read; the pointer is then null and no member may
    // be touched.
    QPointer self = this;
    std::optional<QVariantMap> reading;
    QString failure;
    try {
        reading = co_await FirewallReading::read();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self) co_return;
    if (reading) {
        // The endpoint is taken after the wait, so it belongs to the tunnel there is when the
        // answer goes out.
        if (const std::optional<TunnelConfig> config = m_engine.currentConfig())
            reading->insert(QLatin1String(TunnelBusAddress::endpointKey), config->peerEndpoint);
    } else {
        qCWarning(lcTunnel).noquote() << "the firewall could not be read:" << failure;
    }
    // The list is emptied before the answers are sent, so the next Firewall call starts a fresh
    // reading. Each waiting call gets its own reply, made from its own message.
    for (const QDBusMessage& call : std::exchange(m_firewallCalls, {}))
        bus.send(reading ? call.createReply(QVariant(*reading))
                         : call.createErrorReply(QLatin1String(TunnelBus::errorPrefix) +
                                                     QStringLiteral("firewall_unreadable"),
                                                 failure));
}

// connection() and message() are valid only while the slot runs, so the coroutine gets copies. The
// map returned here is not sent, because the reply is delayed.
QVariantMap TunnelService::Initialize(const QVariantMap& flags) {
    setDelayedReply(true);
    initialize(connection(), message(), flags);
    return {};
}

// The request is decoded inside the change, so only a permitted caller gets that far, and control
// answers what decoding throws.
void TunnelService::Start(const QVariantMap& request) {
    setDelayedReply(true);
    control(connection(), message(),
            [this, request] { return m_engine.start(TunnelStartRequest::decode(request)); });
}

void TunnelService::Stop(const QVariantMap& options) {
    setDelayedReply(true);
    control(connection(), message(), [this, options] {
        return m_engine.stop(TunnelProtocol::StopArguments::decode(options).switching);
    });
}

// The code becomes the end of a D-Bus error name, so it may hold only characters such names allow.
// A PlatformException brings its own code, which also stands in for a missing text; other
// exceptions go out as "error".
void TunnelService::fail(QDBusConnection& bus, const QDBusMessage& call, const std::exception& failure) {
    QString code = QStringLiteral("error");
    QString text = QString::fromUtf8(failure.what());
    if (const auto* platform = dynamic_cast<const PlatformException*>(&failure)) {
        code = platform->code();
        text = platform->message().value_or(code);
    }
    bus.send(call.createErrorReply(QLatin1String(TunnelBus::errorPrefix) + code, text));
}

// Fails closed: an authorization that throws counts as a refusal. On false the error reply is
// already sent, so the callers must not answer again.
QCoro::Task<bool> TunnelService::permitted(QDBusConnection bus, QDBusMessage call, QString action) {
    bool allowed = false;
    // No temporaries inside a co_await expression: GCC 12 destroys them twice.
    const QString caller = call.service();
    try {
        allowed = co_await PolkitAuthority::allows(bus, caller, action);
    } catch (const std::exception& failure) {
        qCWarning(lcTunnel).noquote() << "authorization failed:" << failure.what();
    }
    if (!allowed) {
        qCInfo(lcTunnel).noquote() << "refused" << call.member() << "to" << call.service() << "-" << action;
        bus.send(call.createErrorReply(QString::fromLatin1(TunnelBus::notAllowedError),
                                       QString::fromLatin1(TunnelBus::notAllowedText)));
    }
    co_return allowed;
}

QCoro::Task<> TunnelService::initialize(QDBusConnection bus, QDBusMessage call, QVariantMap flags) {
    std::optional<KillSwitch::Flags> asked;
    try {
        // Decoded before a ticket is taken, so a malformed call never holds a place in the order.
        asked = TunnelProtocol::InitializeArguments::decode(flags).killSwitch;
    } catch (const std::exception& failure) {
        fail(bus, call, failure);
        co_return;
    }
    QPointer self = this;
    // Taken before the first wait, so the order is that of arrival: if a second call is authorized
    // before the first, it still waits for the first to pass.
    const quint64 ticket = m_order.take();
    bool allowed = true;
    if (asked) {
        const KillSwitch::Flags wanted = *asked;
        const KillSwitch::Flags now = m_flags.value_or(KillSwitch::Flags{});
        // Changing what the switch does asks for the stronger action, even if tunnelWanted changes
        // as well. With flags already set, a call that only turns tunnelWanted from false to true
        // needs just the control action.
        const bool switchChanges = !m_flags || wanted.enabled != now.enabled ||
                                   wanted.allowLocalNetworks != now.allowLocalNetworks ||
                                   wanted.persistent != now.persistent;
        const bool wantChanges = wanted.tunnelWanted != now.tunnelWanted;
        // Saying again what holds already changes nothing and needs no permission.
        QString action;
        if (switchChanges)
            action = QString::fromLatin1(TunnelBus::killSwitchAction);
        else if (wantChanges)
            action = QString::fromLatin1(TunnelBus::controlAction);
        if (!action.isEmpty()) allowed = co_await permitted(bus, call, action);
    }
    if (!self) co_return;
    co_await m_order.turn(ticket);
    if (!self) co_return;
    // Made before the refusal is looked at, because a refused call must pass its turn on too, or
    // the calls behind it would wait forever. Nothing below waits, so flags, table, file and reply
    // of one call are not mixed with another's.
    const CallOrder::Turn turn(m_order, ticket);
    if (!allowed) co_return;
    try {
        if (asked) {
            m_flags = *asked;
            m_killSwitch.configure(*asked, m_engine.currentConfig());
            saveFlags();
        }
        TunnelProtocol::InitializeAnswer answer{m_killSwitch.active(), std::nullopt};
        if (const auto current = m_engine.currentConfig()) answer.fullTunnel = current->carriesAllTraffic();
        bus.send(call.createReply(QVariant(answer.encode())));
        // Comes after the reply, and also for a call without flags, so a client that only asks
        // causes a report as well.
        publish();
    } catch (const std::exception& failure) {
        fail(bus, call, failure);
    }
}

QCoro::Task<> TunnelService::control(QDBusConnection bus, QDBusMessage call,
                                     std::function<QCoro::Task<>()> change) {
    QPointer self = this;
    const quint64 ticket = m_order.take();
    const QString action = QString::fromLatin1(TunnelBus::controlAction);
    const bool allowed = co_await permitted(bus, call, action);
    if (!self) co_return;
    co_await m_order.turn(ticket);
    if (!self) co_return;
    // Declared outside the block so that the running task outlives the turn.
    std::optional<QCoro::Task<>> outcome;
    {
        // The goal is set before the turn passes; only the wait for its outcome comes after.
        const CallOrder::Turn turn(m_order, ticket);
        if (!allowed) co_return;
        try {
            // A QCoro task starts running at once, so the engine's part up to its first wait
            // happens here, within the turn. This catch is for what is thrown before there is a
            // task, such as by decoding.
            outcome.emplace(change());
        } catch (const std::exception& failure) {
            fail(bus, call, failure);
            co_return;
        }
    }
    try {
        // What the task itself throws comes out here. The turn has passed by now, so a stop can
        // overtake a start that is still waiting.
        co_await *outcome;
        bus.send(call.createReply());
    } catch (const std::exception& failure) {
        fail(bus, call, failure);
    }
}
