/*
 * Runs tunnel calls through a privileged helper process and reports the tunnel's stage. start(),
 * stop() and, when a helper is needed, initialize() go through call(), which starts the helper if
 * none is running, writes a request under a fresh id and suspends until readHelperOutput()
 * delivers the reply with that id. A stage the helper has reported takes precedence; otherwise the
 * stage is worked out from the network interface and the record on disk. When the helper ends,
 * helperGone() fails the waiting calls, and the next call starts a new helper.
 */
#include "linux_backend.h"

#include "build_config.h"
#include "helper_path_check.h"
#include "helper_wire.h"
#include "platform/platform_exception.h"
#include "tunnel_log.h"
#include "tunnel_paths.h"

#include <QFile>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// The helper of the build this program runs from, else the installed one. Both are checked alike.
QString rootHelperPath() {
    // The environment variable wins over both the build and the installed helper, but its path
    // still goes through resolveForRoot(). Only the branch for a process already running as root
    // gets here.
    const QString fromEnv = qEnvironmentVariable("PELMORA_TUNNEL_HELPER");
    if (!fromEnv.isEmpty()) return fromEnv;
    const QString buildDir = QStringLiteral(PELMORA_BINARY_DIR "/");
    // /proc/self/exe rather than the application object: this also runs on worker threads.
    if (QFile::symLinkTarget(QStringLiteral("/proc/self/exe")).startsWith(buildDir))
        return buildDir + QStringLiteral("plugins/wireguard/pelmora-tunnel-helper");
    return QStringLiteral(PELMORA_INSTALLED_HELPER);
}

} // namespace

QStringList LinuxBackend::helperCommand(const QString& runtimeDir, const QString& interfaceName) {
    if (::geteuid() == 0) {
        // The resolved path is the one started, so a link in the original path is not followed a
        // second time after the check.
        QStringList command{HelperPathCheck::resolveForRoot(rootHelperPath()),
                            QStringLiteral("--runtime-dir"), runtimeDir, QStringLiteral("--interface"),
                            interfaceName};
        // A variable that is unset or empty adds no option.
        for (const auto& [variable, option] :
             {std::pair{"PELMORA_TUNNEL_STALE_HANDSHAKE", "--stale-handshake"},
              std::pair{"PELMORA_TUNNEL_RECONNECT_LIMIT", "--reconnect-limit"}})
            if (const QString value = qEnvironmentVariable(variable); !value.isEmpty())
                command << QString::fromLatin1(option) << value;
        return command;
    }
    // Unprivileged, only the installed helper that the polkit policy names is ever asked for.
    return pkexecCommand(QStringLiteral(PELMORA_INSTALLED_HELPER));
}

QStringList LinuxBackend::pkexecCommand(const QString& helper) {
    const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    // Thrown as a Refusal so that ensureHelper() reports it as "helper_refused", like a failed
    // path check.
    if (pkexec.isEmpty()) throw HelperPathCheck::Refusal("pkexec is not installed");
    // No options: under pkexec the helper takes its fixed folder, name and timings.
    return {pkexec, HelperPathCheck::requireExactForRoot(helper)};
}

LinuxBackend::LinuxBackend(QString runtimeDir, QString interfaceName, QObject* parent)
    : TunnelBackend(parent)
    , m_runtimeDir(std::move(runtimeDir))
    , m_interfaceName(std::move(interfaceName))
    , m_watch(m_runtimeDir) {
    // Taken as the starting point, so stageChanged is first emitted on a real change.
    m_lastStage = stage();
    // Another process may bring the tunnel up or down while no helper of ours is running.
    connect(&m_watch, &TunnelWatcher::changed, this, [this] {
        // While a helper has given a stage, changes on disk are ignored: they could contradict
        // what it reports.
        if (!m_helperStage) setStage(passiveStage());
    });
}

LinuxBackend::~LinuxBackend() {
    if (m_helper) {
        // Cut off before the wait below, during which the process may finish and would otherwise
        // call helperGone() on an object being destroyed.
        m_helper->disconnect(this);
        // Closing its input ends the helper; the tunnel stays up.
        m_helper->closeWriteChannel();
        if (!m_helper->waitForFinished(2000)) m_helper->kill();
    }
}

QString LinuxBackend::passiveStage() const {
    // The interface is checked first, so a record left behind by a tunnel that is gone does not
    // count. With the interface present, a record without connectedAt means "connecting".
    if (!TunnelPaths::interfacePresent(m_interfaceName)) return QStringLiteral("disconnected");
    const auto record = TunnelRecord::read(TunnelPaths::recordPath(m_runtimeDir, m_interfaceName));
    if (!record) return QStringLiteral("disconnected");
    return record->connectedAt ? QStringLiteral("connected") : QStringLiteral("connecting");
}

QString LinuxBackend::stage() const {
    return m_helperStage.value_or(passiveStage());
}

std::optional<TunnelRecord> LinuxBackend::record() const {
    if (!TunnelPaths::interfacePresent(m_interfaceName)) return std::nullopt;
    return TunnelRecord::read(TunnelPaths::recordPath(m_runtimeDir, m_interfaceName));
}

void LinuxBackend::setStage(const QString& code) {
    // The watcher and the helper can both lead to the same stage; a repeat is not emitted.
    if (code == m_lastStage) return;
    m_lastStage = code;
    emit stageChanged(code);
}

void LinuxBackend::ensureHelper(const QString& method) {
    // One helper serves successive calls; a new one is started only after helperGone() has cleared
    // the pointer.
    if (m_helper) return;
    QStringList command;
    try {
        command = helperCommand(m_runtimeDir, m_interfaceName);
    } catch (const HelperPathCheck::Refusal& refusal) {
        qCWarning(lcTunnel).noquote() << "not starting the tunnel helper:" << refusal.what();
        throw PlatformException(QStringLiteral("helper_refused"), QString::fromUtf8(refusal.what()));
    }
    // The local pointer is needed because start() may report a failure at once: helperGone() then
    // clears m_helper, while deleteLater() keeps the object alive for the rest of this function.
    // call() checks m_helper again afterwards.
    auto* helper = new QProcess(this);
    m_helper = helper;
    // Drops any partial frame from an earlier helper, which would garble the first message of this
    // one.
    m_reader = {};
    connect(helper, &QProcess::readyReadStandardOutput, this, &LinuxBackend::readHelperOutput);
    connect(helper, &QProcess::readyReadStandardError, this, &LinuxBackend::readHelperLog);
    connect(helper, &QProcess::finished, this, &LinuxBackend::helperGone);
    connect(helper, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A process that never started does not emit finished, so the clean-up has to be triggered
        // here.
        if (error == QProcess::FailedToStart) helperGone();
    });
    qCInfo(lcTunnel).noquote() << "starting the tunnel helper" << command.first();
    helper->start(command.first(), command.mid(1));
    // The flags go first, so a table found at start-up is kept or removed before anything else;
    // id 0 is nobody's call and its answer is dropped.
    if (m_flags && method != QLatin1String("initialize"))
        helper->write(HelperWire::request(
            0, StandardCodec::encodeMethodCall({QStringLiteral("initialize"), *m_flags})));
}

bool LinuxBackend::killSwitchActive() const {
    return QFile::exists(TunnelPaths::killSwitchMarkerPath(m_runtimeDir));
}

QCoro::Task<QVariantMap> LinuxBackend::initialize(QVariantMap flags) {
    // Kept for later helpers, which begin without flags.
    if (flags.contains(QStringLiteral("killSwitch"))) m_flags = flags;
    // A helper is worth starting only if one already runs, the switch is on, or a marker shows
    // that a table is in place. With the switch off and a marker present, it is needed to take
    // that table out.
    const bool needed = m_helper || flags.value(QStringLiteral("killSwitch")).toBool() || killSwitchActive();
    if (!needed) co_return QVariantMap{{QStringLiteral("killSwitchActive"), false}};
    const QString method = QStringLiteral("initialize");
    const QVariant answer = co_await call(method, flags);
    co_return answer.toMap();
}

void LinuxBackend::readHelperLog() {
    if (!m_helper) return;
    m_logBuffer += m_helper->readAllStandardError();
    qsizetype end;
    // Output arrives in arbitrary pieces: from "abc\nde" the line "abc" is logged and "de" waits
    // in the buffer for its end.
    while ((end = m_logBuffer.indexOf('\n')) >= 0) {
        qCInfo(lcTunnel).noquote() << "helper:" << QString::fromUtf8(m_logBuffer.left(end));
        m_logBuffer.remove(0, end + 1);
    }
}

void LinuxBackend::readHelperOutput() {
    if (!m_helper) return;
    try {
        m_reader.append(m_helper->readAllStandardOutput());
        // One read may hold several frames or only part of one; next() is called until it has no
        // complete message left.
        while (const auto message = m_reader.next()) {
            const QVariantMap frame = StandardCodec::decodeValue(*message).toMap();
            if (frame.contains(QStringLiteral("stage"))) {
                m_helperStage = frame.value(QStringLiteral("stage")).toString();
                setStage(*m_helperStage);
            } else if (const auto pending = m_pending.take(frame.value(QStringLiteral("id")).toLongLong())) {
                // take() removed the entry, so a second reply with the same id finds nothing, and
                // neither does the reply to id 0.
                pending->deliver(frame.value(QStringLiteral("reply")).toByteArray());
            }
        }
    } catch (const std::exception& failure) {
        qCWarning(lcTunnel) << "unreadable message from the tunnel helper:" << failure.what();
        // After an unreadable message the stream cannot be relied on. Ending the process leads to
        // helperGone(), which answers the calls still waiting.
        m_helper->kill();
    }
}

void LinuxBackend::helperGone() {
    // The error and finished signals both lead here; the null pointer makes a second run do
    // nothing.
    if (!m_helper) return;
    // Must come before m_helper is cleared, or the last lines the helper logged would be lost.
    readHelperLog();
    qCInfo(lcTunnel) << "the tunnel helper ended" << m_helper->exitCode();
    m_helper->deleteLater();
    m_helper = nullptr;
    m_helperStage.reset();
    // Without an answer the coroutines suspended in call() would never resume.
    for (const auto& pending : std::as_const(m_pending))
        pending->deliver(StandardCodec::encodeErrorEnvelope(QStringLiteral("helper_failed"),
                                                            QStringLiteral("the tunnel helper stopped")));
    m_pending.clear();
    setStage(passiveStage());
}

QCoro::Task<QVariant> LinuxBackend::call(QString method, QVariantMap arguments) {
    ensureHelper(method);
    if (!m_helper)
        throw PlatformException(QStringLiteral("helper_failed"),
                                QStringLiteral("the tunnel helper could not be started"));
    const qint64 id = m_nextId++;
    const auto pending = OneShot<QByteArray>::create();
    // Registered before the request is written, so the reply has an entry to find.
    m_pending.insert(id, pending);
    m_helper->write(HelperWire::request(id, StandardCodec::encodeMethodCall({method, std::move(arguments)})));
    const QByteArray envelope = co_await *pending;
    // An empty reply means the helper has no such method; failures arrive as an error envelope and
    // are left to decodeEnvelope().
    if (envelope.isEmpty())
        throw PlatformException(QStringLiteral("not_implemented"),
                                QStringLiteral("the helper does not know ") + method);
    co_return StandardCodec::decodeEnvelope(envelope);
}

QCoro::Task<> LinuxBackend::start(TunnelStartRequest request) {
    QVariantMap arguments;
    arguments.insert(QStringLiteral("serverAddress"), request.serverAddress);
    arguments.insert(QStringLiteral("wgQuickConfig"), request.wgQuickConfig);
    arguments.insert(QStringLiteral("providerBundleIdentifier"), request.providerBundleIdentifier);
    arguments.insert(QStringLiteral("location"), request.location);
    const QString method = QStringLiteral("start");
    co_await call(method, arguments);
}

QCoro::Task<> LinuxBackend::stop(bool switching) {
    const QString method = QStringLiteral("stop");
    QVariantMap arguments;
    // The key is sent only when true, so a plain stop carries no arguments.
    if (switching) arguments.insert(QStringLiteral("switching"), true);
    co_await call(method, arguments);
}
