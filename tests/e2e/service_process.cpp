/*
 * Runs the tunnel service as a child process and drives it over a private system bus. Calls go out
 * asynchronously under ids of this class's own, answered waits for them, and answer turns a reply
 * into a value or an exception. Stages come in through the state signal and are collected by
 * takeState, which reaches and reported then look through. These waits run the event loop, which
 * is also what delivers signals, replies and log output.
 */
#include "service_process.h"

#include "build_config.h"
#include "platform/platform_exception.h"
#include "platform/tunnel_protocol.h"
#include "support/private_system_bus.h"
#include "tunnel_bus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <stdexcept>

namespace {

// The plug-in's call names as the service's methods.
const QHash<QString, QString> busMethods{
    {QString::fromLatin1(TunnelProtocol::Method::initialize),
     QString::fromLatin1(TunnelBus::Method::initialize)},
    {QString::fromLatin1(TunnelProtocol::Method::start), QString::fromLatin1(TunnelBus::Method::start)},
    {QString::fromLatin1(TunnelProtocol::Method::stop), QString::fromLatin1(TunnelBus::Method::stop)},
    {QString::fromLatin1(TunnelProtocol::Method::stage), QString::fromLatin1(TunnelBus::Method::state)}};

// The processes below pid, from /proc.
QList<qint64> descendants(qint64 pid) {
    // One pass over /proc maps each parent to its children; the walk below then goes down from pid
    // level by level, so grandchildren are found as well. The result does not contain pid itself.
    QHash<qint64, QList<qint64>> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const qint64 child = entry.toLongLong(&numeric);
        if (!numeric) continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        // A process may end between the listing and this open; it is left out.
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = stat.readAll();
        // The command name stands in parentheses and may hold spaces or parentheses itself, so the
        // split starts after the last one. From "42 (a) b) S 7 1" remains "S 7 1", where field 1
        // is the parent, 7.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1) children[fields.at(1).toLongLong()] << child;
    }
    QList<qint64> found;
    QList<qint64> queue{pid};
    while (!queue.isEmpty()) {
        for (const qint64 child : children.value(queue.takeFirst())) {
            found << child;
            queue << child;
        }
    }
    return found;
}

// Empty when the process has gone. The kernel ends the name with a newline, hence the trim.
QString commandName(qint64 pid) {
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll()).trimmed() : QString();
}

} // namespace

// The object's address in the connection name keeps the connections of several live instances
// apart.
ServiceProcess::ServiceProcess(const QString& runtimeDir, const QString& interfaceName,
                               const QStringList& options)
    : m_bus(PrivateSystemBus::shared().connect(QStringLiteral("service-client-%1").arg(quintptr(this)))) {
    QObject::connect(&m_process, &QProcess::readyReadStandardError, this, [this] {
        const QByteArray bytes = m_process.readAllStandardError();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        m_log += QString::fromUtf8(bytes);
    });
    // Subscribed before the service starts, so that its first state signals are not missed.
    m_bus.connect(QString(), QString::fromLatin1(TunnelBus::objectPath),
                  QString::fromLatin1(TunnelBus::interfaceName), QString::fromLatin1(TunnelBus::stateSignal),
                  this, SLOT(takeState(QVariantMap)));
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(QStringLiteral(PELMORA_BINARY_DIR "/plugins/wireguard/pelmora-tunneld"),
                    QStringList{QStringLiteral("--runtime-dir"), runtimeDir, QStringLiteral("--interface"),
                                interfaceName, QStringLiteral("--state-dir"), stateDir(runtimeDir)} +
                        options);
    const QString name = QString::fromLatin1(TunnelBus::serviceName);
    // A timeout only warns; the constructor still returns, and the test then fails on its own
    // checks or calls.
    if (!QTest::qWaitFor([&] { return m_bus.interface()->isServiceRegistered(name).value(); }, 10000))
        qWarning("the service did not take its name");
    // Asks for the current stage as well, in case no signal told it. Going through takeState keeps
    // a stage the signal already brought from being listed twice.
    takeState(state());
}

// Depends on the runtime folder alone, so a service started again with the same folder gets the
// same state folder.
QString ServiceProcess::stateDir(const QString& runtimeDir) {
    return QDir(runtimeDir).filePath(QStringLiteral("state"));
}

ServiceProcess::~ServiceProcess() {
    // SIGTERM first, which leaves the service up to five seconds to shut down by itself before
    // SIGKILL.
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) m_process.kill();
    m_process.waitForFinished(5000);
    QDBusConnection::disconnectFromBus(m_bus.name());
}

QDBusMessage ServiceProcess::message(const QString& method, const QVariantMap& arguments) const {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(TunnelBus::serviceName), QString::fromLatin1(TunnelBus::objectPath),
        QString::fromLatin1(TunnelBus::interfaceName), busMethods.value(method, method));
    // The stage query goes without arguments; the other methods get a map, even an empty one.
    if (method != QLatin1String("stage")) call << QVariant(arguments);
    return call;
}

void ServiceProcess::takeState(const QVariantMap& state) {
    const QString stage = state.value(QStringLiteral("stage")).toString();
    // Only changes are noted. clearStages leaves m_lastStage alone, so after a clear the stage
    // that still holds is not listed again until another one has come between.
    if (stage.isEmpty() || stage == m_lastStage) return;
    m_lastStage = stage;
    m_stages << stage;
}

QList<qint64> ServiceProcess::send(const QStringList& methods, const QVariantMap& startArguments, int gapMs,
                                   const QVariantMap& initializeArguments) {
    QList<qint64> ids;
    for (const QString& method : methods) {
        const qint64 id = m_nextId++;
        ids << id;
        const QVariantMap arguments = method == QLatin1String("start")        ? startArguments
                                      : method == QLatin1String("initialize") ? initializeArguments
                                                                              : QVariantMap();
        // Kept because answer decodes a "stage" reply differently from the others.
        m_methods.insert(id, method);
        m_calls.emplace(id, m_bus.asyncCall(message(method, arguments), 120000));
        if (gapMs > 0 && method != methods.last()) QTest::qWait(gapMs);
    }
    return ids;
}

bool ServiceProcess::answered(const QList<qint64>& ids, int timeoutMs) {
    return QTest::qWaitFor(
        [&] {
            return std::all_of(ids.begin(), ids.end(), [&](qint64 id) {
                // An id that was never sent counts as unanswered, so the wait then runs to its
                // timeout.
                const auto found = m_calls.find(id);
                return found != m_calls.end() && found->second.isFinished();
            });
        },
        timeoutMs);
}

// Meant for an id that answered has reported finished; an id never sent makes at() throw
// std::out_of_range.
QVariant ServiceProcess::answer(qint64 id) const {
    const QDBusMessage reply = m_calls.at(id).reply();
    if (reply.type() == QDBusMessage::ErrorMessage) {
        QString code = reply.errorName();
        // Bus error names become the plug-in's codes: the refusal has a code of its own, a name
        // with the service's prefix loses the prefix, and other names, such as the bus's own
        // errors, stay whole.
        if (code == QLatin1String(TunnelBus::notAllowedError))
            code = QString::fromLatin1(TunnelBus::notAllowedCode);
        else if (code.startsWith(QLatin1String(TunnelBus::errorPrefix)))
            code = code.mid(qsizetype(qstrlen(TunnelBus::errorPrefix)));
        throw PlatformException(code, reply.errorMessage());
    }
    const QVariant value = reply.arguments().value(0);
    if (!value.isValid()) return {};
    // A map comes off the bus still marshalled, so it needs qdbus_cast rather than toMap.
    const QVariantMap map = qdbus_cast<QVariantMap>(value);
    if (m_methods.value(id) == QLatin1String("stage")) return map.value(QStringLiteral("stage"));
    return map;
}

QVariant ServiceProcess::call(const QString& method, const QVariantMap& arguments, int timeoutMs) {
    const qint64 id = m_nextId++;
    m_methods.insert(id, method);
    m_calls.emplace(id, m_bus.asyncCall(message(method, arguments), timeoutMs));
    if (!answered({id}, timeoutMs)) throw std::runtime_error("no answer to " + method.toStdString());
    return answer(id);
}

QVariantMap ServiceProcess::state() {
    // Blocks without running the event loop, so signals sent meanwhile are handled only later. An
    // error, a timeout or an empty reply gives an empty map.
    const QDBusMessage reply = m_bus.call(message(QStringLiteral("stage"), {}), QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    return qdbus_cast<QVariantMap>(reply.arguments().first());
}

QString ServiceProcess::stageAnswer() {
    const QString stage = state().value(QStringLiteral("stage")).toString();
    return stage.isEmpty() ? QStringLiteral("(no answer)") : stage;
}

bool ServiceProcess::reaches(const QString& stage, int timeoutMs) {
    // Looks at the latest noted stage only; one that came and went between two checks is missed
    // here but found by reported.
    return QTest::qWaitFor([&] { return !m_stages.isEmpty() && m_stages.last() == stage; }, timeoutMs);
}

bool ServiceProcess::reported(const QString& stage, int timeoutMs) {
    return QTest::qWaitFor([&] { return m_stages.contains(stage); }, timeoutMs);
}

bool ServiceProcess::killHard(int timeoutMs) {
    const qint64 service = m_process.processId();
    // Listed before the kill: once the service is dead its children get another parent and can no
    // longer be found below it.
    const QList<qint64> below = descendants(service);
    ::kill(pid_t(service), SIGKILL);
    for (const qint64 child : below)
        if (commandName(child) != QLatin1String("wireguard-go")) ::kill(pid_t(child), SIGKILL);
    return m_process.waitForFinished(timeoutMs);
}
