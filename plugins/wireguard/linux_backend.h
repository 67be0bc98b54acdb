#pragma once

#include "platform/one_shot.h"
#include "platform/standard_codec.h"
#include "tunnel_backend.h"
#include "tunnel_watcher.h"

#include <QHash>
#include <QPointer>
#include <QProcess>

#include <memory>

// The app's side of the linux tunnel: it starts pelmora-tunnel-helper when a tunnel is first
// started or stopped (directly when the app is root, else through pkexec) and relays calls and
// stages. Until then, and after the helper is gone, it reports the tunnel that the system
// has, read without privileges.
class LinuxBackend : public TunnelBackend {
    Q_OBJECT
public:
    LinuxBackend(QString runtimeDir, QString interfaceName, QObject* parent = nullptr);
    ~LinuxBackend() override;

    QString name() const override { return QStringLiteral("linux"); }
    QString stage() const override;
    QCoro::Task<> start(TunnelStartRequest request) override;
    QCoro::Task<> stop(bool switching) override;
    std::optional<TunnelRecord> record() const override;
    // Starts the helper only when there may be a table to keep or remove; a helper started later
    // hears the flags before anything else.
    QCoro::Task<QVariantMap> initialize(QVariantMap flags) override;
    bool killSwitchActive() const override;

    // The helper program and its arguments as this process would start it: as root the real path
    // of $PELMORA_TUNNEL_HELPER, else of this build's helper, else of the installed one; otherwise
    // pkexec with the installed helper. As root, PELMORA_TUNNEL_STALE_HANDSHAKE and
    // PELMORA_TUNNEL_RECONNECT_LIMIT (seconds) shorten the helper's timings for tests. Throws
    // HelperPathCheck::Refusal with the reason when the helper may not run as root or cannot be started.
    static QStringList helperCommand(const QString& runtimeDir, const QString& interfaceName);
    // The unprivileged form: pkexec with exactly this helper path (the installed one, which the
    // polkit policy names) and nothing else. Throws HelperPathCheck::Refusal.
    static QStringList pkexecCommand(const QString& helper);

private:
    QCoro::Task<QVariant> call(QString method, QVariantMap arguments);
    void ensureHelper(const QString& method);
    void readHelperOutput();
    void readHelperLog();
    void helperGone();
    QString passiveStage() const;
    void setStage(const QString& code);

    QString m_runtimeDir;
    QString m_interfaceName;
    QPointer<QProcess> m_helper;
    StandardCodec::FrameReader m_reader;
    QByteArray m_logBuffer;
    // Calls waiting for the helper's reply, by request id.
    QHash<qint64, std::shared_ptr<OneShot<QByteArray>>> m_pending;
    qint64 m_nextId = 1;
    std::optional<QString> m_helperStage;
    QString m_lastStage;
    TunnelWatcher m_watch;
    std::optional<QVariantMap> m_flags;
};
