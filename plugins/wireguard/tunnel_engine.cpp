#include "tunnel_engine.h"

#include "platform/platform_exception.h"
#include "tunnel_config.h"
#include "tunnel_log.h"
#include "tunnel_paths.h"

#include <QCoroProcess>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include <stdexcept>

namespace {

const QStringList systemBinDirs{"/usr/local/sbin", "/usr/local/bin", "/usr/sbin",
                                "/usr/bin",        "/sbin",          "/bin"};

QString tool(const QString& name) {
    const QString path = QStandardPaths::findExecutable(name, systemBinDirs);
    return path.isEmpty() ? name : path;
}

void writePrivateFile(const QString& path, const QString& text) {
    const QString dir = QFileInfo(path).absolutePath();
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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
    , m_environment(QProcessEnvironment::systemEnvironment()) {
    m_environment.insert(QStringLiteral("PATH"), systemBinDirs.join(QLatin1Char(':')));
    if (!QFileInfo::exists(QStringLiteral("/sys/module/wireguard"))) {
        m_environment.insert(QStringLiteral("WG_QUICK_USERSPACE_IMPLEMENTATION"),
                             tool(QStringLiteral("wireguard-go")));
        m_environment.insert(QStringLiteral("WG_I_PREFER_BUGGY_USERSPACE_TO_POLISHED_KMOD"),
                             QStringLiteral("1"));
    }
    m_timer.setSingleShot(false);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (!m_polling) poll();
    });
}

void TunnelEngine::setStage(const QString& code) {
    if (code == m_stage) return;
    m_stage = code;
    qCInfo(lcTunnel).noquote() << "stage" << code;
    emit stageChanged(code);
}

void TunnelEngine::startPolling(std::chrono::milliseconds interval) {
    m_timer.start(interval);
}

void TunnelEngine::removeFiles() {
    QFile::remove(TunnelPaths::configPath(m_options.runtimeDir, m_options.interfaceName));
    QFile::remove(TunnelPaths::recordPath(m_options.runtimeDir, m_options.interfaceName));
}

void TunnelEngine::recover() {
    QDir().mkpath(m_options.runtimeDir);
    // While idle, a tunnel that another process brings up is noticed and adopted.
    startPolling(std::chrono::milliseconds(1000));
    const QDir configs(TunnelPaths::configDir(m_options.runtimeDir));
    for (const QFileInfo& file : configs.entryInfoList({QStringLiteral("*.conf")}, QDir::Files)) {
        if (TunnelPaths::interfacePresent(file.completeBaseName())) continue;
        QFile::remove(file.filePath());
        QFile::remove(TunnelPaths::recordPath(m_options.runtimeDir, file.completeBaseName()));
    }
    const QString config = TunnelPaths::configPath(m_options.runtimeDir, m_options.interfaceName);
    if (!TunnelPaths::interfacePresent(m_options.interfaceName) || !QFileInfo::exists(config)) {
        QFile::remove(TunnelPaths::recordPath(m_options.runtimeDir, m_options.interfaceName));
        return;
    }
    adopt();
}

void TunnelEngine::adopt() {
    m_record = TunnelRecord::read(TunnelPaths::recordPath(m_options.runtimeDir, m_options.interfaceName))
                   .value_or(TunnelRecord{m_options.interfaceName, {}, {}, {}});
    if (m_record.connectedAt) {
        m_phase = Phase::Connected;
        setStage(QStringLiteral("connected"));
    } else {
        m_phase = Phase::Connecting;
        m_deadline = QDateTime::currentDateTime().addMSecs(m_options.handshakeDeadline.count());
        setStage(QStringLiteral("connecting"));
    }
    qCInfo(lcTunnel).noquote() << "adopted the tunnel" << m_options.interfaceName
                               << "brought up by another process";
    startPolling(std::chrono::milliseconds(250));
}

QCoro::Task<> TunnelEngine::start(TunnelStartRequest request) {
    const TunnelConfig config = TunnelConfig::parse(request.wgQuickConfig);
    const quint64 generation = ++m_generation;
    QPointer self = this;
    if (m_phase != Phase::Idle || TunnelPaths::interfacePresent(m_options.interfaceName)) {
        co_await tearDown();
        if (!self || generation != m_generation) co_return;
    }
    m_secret = config.privateKey;
    m_record = TunnelRecord{m_options.interfaceName, request.location, request.serverAddress, {}};
    try {
        writePrivateFile(TunnelPaths::configPath(m_options.runtimeDir, m_options.interfaceName),
                         request.wgQuickConfig);
        m_record.write(TunnelPaths::recordPath(m_options.runtimeDir, m_options.interfaceName));
    } catch (const std::exception& failure) {
        removeFiles();
        throw PlatformException(QStringLiteral("start_failed"), QString::fromUtf8(failure.what()));
    }
    m_phase = Phase::Starting;
    setStage(QStringLiteral("prepare"));
    QTimer::singleShot(0, this, [this, generation] { bringUp(generation); });
}

QCoro::Task<> TunnelEngine::bringUp(quint64 generation) {
    QPointer self = this;
    setStage(QStringLiteral("connecting"));
    m_deadline = QDateTime::currentDateTime().addMSecs(m_options.handshakeDeadline.count());
    const QStringList arguments{QStringLiteral("up"),
                                TunnelPaths::configPath(m_options.runtimeDir, m_options.interfaceName)};
    const QString wgQuick = tool(QStringLiteral("wg-quick"));
    const bool up = co_await run(wgQuick, arguments);
    if (!self || generation != m_generation) co_return;
    if (!up) {
        const QString why = QStringLiteral("wg-quick could not bring the interface up");
        co_await fail(why);
        co_return;
    }
    m_phase = Phase::Connecting;
    startPolling(std::chrono::milliseconds(100));
}

QCoro::Task<> TunnelEngine::stop() {
    ++m_generation;
    const bool present = TunnelPaths::interfacePresent(m_options.interfaceName);
    const bool files =
        QFileInfo::exists(TunnelPaths::configPath(m_options.runtimeDir, m_options.interfaceName));
    if (m_phase == Phase::Idle && !present && !files) {
        setStage(QStringLiteral("disconnected"));
        co_return;
    }
    QPointer self = this;
    setStage(QStringLiteral("disconnecting"));
    co_await tearDown();
    if (!self) co_return;
    setStage(QStringLiteral("disconnected"));
}

QCoro::Task<> TunnelEngine::tearDown() {
    QPointer self = this;
    m_phase = Phase::Stopping;
    const QString config = TunnelPaths::configPath(m_options.runtimeDir, m_options.interfaceName);
    if (QFileInfo::exists(config) && TunnelPaths::interfacePresent(m_options.interfaceName)) {
        const QStringList arguments{QStringLiteral("down"), config};
        const QString wgQuick = tool(QStringLiteral("wg-quick"));
        co_await run(wgQuick, arguments);
    }
    if (!self) co_return;
    // Without its configuration file (or when wg-quick gave up) the link itself is deleted.
    if (TunnelPaths::interfacePresent(m_options.interfaceName)) {
        const QStringList arguments{QStringLiteral("link"), QStringLiteral("delete"), QStringLiteral("dev"),
                                    m_options.interfaceName};
        const QString ip = tool(QStringLiteral("ip"));
        co_await run(ip, arguments);
    }
    if (!self) co_return;
    removeFiles();
    m_secret.clear();
    m_phase = Phase::Idle;
    startPolling(std::chrono::milliseconds(1000));
}

QCoro::Task<> TunnelEngine::fail(QString why) {
    QPointer self = this;
    qCWarning(lcTunnel).noquote() << why << "- taking the tunnel down";
    co_await tearDown();
    if (!self) co_return;
    setStage(QStringLiteral("no_connection"));
}

QCoro::Task<> TunnelEngine::poll() {
    QPointer self = this;
    const quint64 generation = m_generation;
    m_polling = true;
    const auto finish = qScopeGuard([&] {
        if (self) m_polling = false;
    });
    if (m_phase == Phase::Starting || m_phase == Phase::Stopping) co_return;
    if (m_phase == Phase::Idle) {
        if (TunnelPaths::interfacePresent(m_options.interfaceName) &&
            QFileInfo::exists(TunnelPaths::configPath(m_options.runtimeDir, m_options.interfaceName)))
            adopt();
        co_return;
    }
    if (!TunnelPaths::interfacePresent(m_options.interfaceName)) {
        // Someone else took the interface down.
        startPolling(std::chrono::milliseconds(1000));
        m_phase = Phase::Idle;
        removeFiles();
        setStage(QStringLiteral("disconnected"));
        co_return;
    }
    const std::optional<qint64> handshake = co_await latestHandshake();
    if (!self || generation != m_generation) co_return;
    const QDateTime now = QDateTime::currentDateTime();
    const bool fresh = handshake && *handshake > 0 &&
                       now.toSecsSinceEpoch() - *handshake <= qint64(m_options.staleHandshake.count());
    switch (m_phase) {
    case Phase::Connecting:
        if (handshake && *handshake > 0) {
            m_phase = Phase::Connected;
            m_record.connectedAt = now;
            try {
                m_record.write(TunnelPaths::recordPath(m_options.runtimeDir, m_options.interfaceName));
            } catch (const std::exception& failure) {
                qCWarning(lcTunnel) << failure.what();
            }
            startPolling(std::chrono::milliseconds(1000));
            setStage(QStringLiteral("connected"));
        } else if (now >= m_deadline) {
            const QString why = QStringLiteral("no handshake within the deadline");
            co_await fail(why);
        }
        break;
    case Phase::Connected:
        if (!fresh) {
            m_phase = Phase::Reconnect;
            m_reconnectSince = now;
            setStage(QStringLiteral("reconnect"));
        }
        break;
    case Phase::Reconnect:
        if (fresh) {
            m_phase = Phase::Connected;
            setStage(QStringLiteral("connected"));
        } else if (m_reconnectSince.msecsTo(now) >= m_options.reconnectLimit.count()) {
            const QString why = QStringLiteral("the tunnel did not recover");
            co_await fail(why);
        }
        break;
    default:
        break;
    }
}

QCoro::Task<std::optional<qint64>> TunnelEngine::latestHandshake() {
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.setStandardInputFile(QProcess::nullDevice());
    const QStringList arguments{QStringLiteral("show"), m_options.interfaceName,
                                QStringLiteral("latest-handshakes")};
    const QString wg = tool(QStringLiteral("wg"));
    auto wrapped = qCoro(process);
    co_await wrapped.start(wg, arguments);
    co_await wrapped.waitForFinished(std::chrono::milliseconds(5000));
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) co_return std::nullopt;
    qint64 latest = 0;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 2) latest = std::max(latest, fields[1].trimmed().toLongLong());
    }
    co_return latest;
}

QCoro::Task<bool> TunnelEngine::run(QString program, QStringList arguments) {
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    auto wrapped = qCoro(process);
    co_await wrapped.start(program, arguments);
    const bool finished = co_await wrapped.waitForFinished(std::chrono::milliseconds(30000));
    const Sensitive secret(m_secret);
    for (const QString& line :
         QString::fromUtf8(process.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        qCInfo(lcTunnel).noquote() << redactSecret(line, secret);
    if (!finished) {
        process.kill();
        co_return false;
    }
    co_return process.exitStatus() == QProcess::NormalExit&& process.exitCode() == 0;
}
