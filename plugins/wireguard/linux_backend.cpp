/*
 * Speaks to the tunnel service over the system D-Bus on behalf of the app. Requests go through
 * call(), which suspends the coroutine until the reply and turns an error reply into a
 * PlatformException. State arrives by the service's signal or by readState(), and both ways end in
 * takeState(), which replaces m_state and tells the listeners. The getters answer from m_state
 * without asking the bus.
 */
#include "linux_backend.h"

#include "dbus_reply.h"
#include "platform/platform_exception.h"
#include "tunnel_bus.h"
#include "tunnel_log.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>

namespace {

// A start waits for the configuration to be written, a stop for the interface to go.
constexpr int callTimeoutMs = 120000;
// Kept short because readState() blocks its thread, while the calls with the long limit are
// asynchronous.
constexpr int stateTimeoutMs = 5000;

QDBusMessage methodCall(const QString& method) {
    return QDBusMessage::createMethodCall(QString::fromLatin1(TunnelBus::serviceName),
                                          QString::fromLatin1(TunnelBus::objectPath),
                                          QString::fromLatin1(TunnelBus::interfaceName), method);
}

// The service's error as the plug-in's failure: its code, and its text as the message.
PlatformException failureOf(const QDBusMessage& reply) {
    // Three cases: a refusal gets its fixed code; an error with the service's prefix gives the
    // rest of its name as the code, so a prefix "x.Error." and the name "x.Error.busy" would give
    // "busy"; anything else, such as a timeout reported by the bus, becomes service_unavailable.
    const QString name = reply.errorName();
    if (name == QLatin1String(TunnelBus::notAllowedError))
        return PlatformException(QString::fromLatin1(TunnelBus::notAllowedCode), reply.errorMessage());
    if (name.startsWith(QLatin1String(TunnelBus::errorPrefix)))
        return PlatformException(name.mid(qsizetype(qstrlen(TunnelBus::errorPrefix))), reply.errorMessage());
    return PlatformException(QStringLiteral("service_unavailable"),
                             QStringLiteral("The tunnel service does not answer: ") + reply.errorMessage());
}

} // namespace

// An empty answer means the backend can be used.
QString LinuxBackend::unavailableReason() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return QStringLiteral("no system bus");
    const QString name = QString::fromLatin1(TunnelBus::serviceName);
    if (bus.interface()->isServiceRegistered(name).value()) return {};
    // A service that is not running still counts when the bus can start it on demand.
    const QDBusReply<QStringList> activatable = bus.interface()->call(QStringLiteral("ListActivatableNames"));
    if (activatable.isValid() && activatable.value().contains(name)) return {};
    return QStringLiteral("the tunnel service %1 is not on the system bus").arg(name);
}

LinuxBackend::LinuxBackend(QObject* parent)
    : TunnelBackend(parent)
    , m_bus(QDBusConnection::systemBus())
    , m_watcher(QString::fromLatin1(TunnelBus::serviceName), m_bus,
                QDBusServiceWatcher::WatchForOwnerChange) {
    // Subscribing comes before the first readState(), so a change that happens between the two is
    // not missed. The string-based SLOT() is matched at run time, so renaming takeStateMap or
    // changing its parameter breaks this without a compile error.
    m_bus.connect(QString::fromLatin1(TunnelBus::serviceName), QString::fromLatin1(TunnelBus::objectPath),
                  QString::fromLatin1(TunnelBus::interfaceName), QString::fromLatin1(TunnelBus::stateSignal),
                  this, SLOT(takeStateMap(QVariantMap)));
    // A restarted service reports what it found; a gone one is asked again (the bus may start it).
    connect(&m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { readState(); });
    readState();
}

TunnelProtocol::TunnelState LinuxBackend::noService() {
    // Everything but the stage keeps its default value.
    TunnelProtocol::TunnelState state;
    state.stage = QStringLiteral("disconnected");
    return state;
}

void LinuxBackend::readState() {
    const QString method = QString::fromLatin1(TunnelBus::Method::state);
    const QDBusMessage reply = m_bus.call(methodCall(method), QDBus::Block, stateTimeoutMs);
    // A reply without arguments is handled like no answer at all.
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        try {
            takeState(
                TunnelProtocol::TunnelState::decode(qdbus_cast<QVariantMap>(reply.arguments().first())));
            return;
        } catch (const TunnelProtocol::TunnelProtocolError& failure) {
            // Falls through to the disconnected state below, so a state that cannot be decoded
            // does not leave the old one standing.
            qCWarning(lcTunnel).noquote() << failure.what();
        }
    } else {
        qCWarning(lcTunnel).noquote() << "the tunnel service does not answer:" << reply.errorMessage();
    }
    // Without a service that answers nobody is working on a tunnel: no stage it reported earlier stands.
    takeState(noService());
}

// Unlike readState(), a map that cannot be decoded is logged and the earlier state stays.
void LinuxBackend::takeStateMap(const QVariantMap& map) {
    try {
        takeState(TunnelProtocol::TunnelState::decode(map));
    } catch (const TunnelProtocol::TunnelProtocolError& failure) {
        qCWarning(lcTunnel).noquote() << failure.what();
    }
}

void LinuxBackend::takeState(const TunnelProtocol::TunnelState& state) {
    // Has to be read before m_state is replaced, because stage() looks into it. stateChanged goes
    // out for every state taken, stageChanged just when the stage differs.
    const QString before = stage();
    m_state = state;
    // The state first: a client that shows the stage has the location by then.
    emit stateChanged();
    if (stage() != before) emit stageChanged(stage());
}

QString LinuxBackend::stage() const {
    return m_state.stage;
}

std::optional<TunnelRecord> LinuxBackend::record() const {
    // Any other stage yields a record, so one exists while the tunnel is still coming up.
    if (stage() == QLatin1String("disconnected")) return std::nullopt;
    TunnelRecord record;
    record.location = m_state.location;
    record.endpoint = m_state.endpoint;
    // Milliseconds since the epoch; zero means no connection time, and the field is then left
    // unset.
    if (m_state.connectedAt > 0) record.connectedAt = QDateTime::fromMSecsSinceEpoch(m_state.connectedAt);
    return record;
}

bool LinuxBackend::killSwitchActive() const {
    return m_state.killSwitchActive;
}

// The parameters are taken by value so that the coroutine's frame owns them, since a reference
// could dangle once the caller has moved on.
QCoro::Task<QVariant> LinuxBackend::call(QString method, QVariantMap arguments) {
    QDBusMessage message = methodCall(method);
    message << QVariant(arguments);
    const QDBusPendingCall pending = m_bus.asyncCall(message, callTimeoutMs);
    const QDBusMessage reply = co_await dbusReplyOf(pending);
    if (reply.type() == QDBusMessage::ErrorMessage) throw failureOf(reply);
    // value(0) gives an invalid QVariant for a reply without arguments instead of failing; start()
    // and stop() ignore the result.
    co_return reply.arguments().value(0);
}

QCoro::Task<TunnelProtocol::InitializeAnswer>
LinuxBackend::initialize(TunnelProtocol::InitializeArguments arguments) {
    const QString method = QString::fromLatin1(TunnelBus::Method::initialize);
    const QVariant answer = co_await call(method, arguments.encode());
    // The map arrives still packed as a D-Bus argument, and qdbus_cast unpacks it before decoding.
    co_return TunnelProtocol::InitializeAnswer::decode(qdbus_cast<QVariantMap>(answer));
}

QCoro::Task<> LinuxBackend::start(TunnelProtocol::StartArguments arguments) {
    const QString method = QString::fromLatin1(TunnelBus::Method::start);
    // Finishes when the service replies. The reply's content is not used, but a failure thrown by
    // call() passes on to the caller.
    co_await call(method, arguments.encode());
}

QCoro::Task<> LinuxBackend::stop(TunnelProtocol::StopArguments arguments) {
    const QString method = QString::fromLatin1(TunnelBus::Method::stop);
    // Stopping leaves m_state alone; the new stage comes with the service's signal.
    co_await call(method, arguments.encode());
}
