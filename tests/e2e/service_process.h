#pragma once

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QHash>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>

#include <map>

// One pelmora-tunneld run as root on the test's private system bus, and a client of it that calls
// it like the app does. Its log is kept (and passed on to the test's own). Method names are the
// plug-in's: "initialize", "start", "stop", and "stage" for the stage of State().
class ServiceProcess : public QObject {
    Q_OBJECT
public:
    // Waits until the service holds its name and its first stage is read.
    ServiceProcess(const QString& runtimeDir, const QString& interfaceName, const QStringList& options);
    ~ServiceProcess() override;

    // Sends the calls at once (gap 0) or one by one with the gap between them; answers their ids.
    // Every "start" carries startArguments, every "initialize" initializeArguments.
    QList<qint64> send(const QStringList& methods, const QVariantMap& startArguments, int gapMs,
                       const QVariantMap& initializeArguments = {});
    bool answered(const QList<qint64>& ids, int timeoutMs);
    // The decoded answer; throws the call's failure as PlatformException.
    QVariant answer(qint64 id) const;
    // Sends one call with these arguments and waits for its answer; throws the call's failure or
    // std::runtime_error.
    QVariant call(const QString& method, const QVariantMap& arguments, int timeoutMs = 30000);
    QString stageAnswer();
    QVariantMap state();
    bool reaches(const QString& stage, int timeoutMs);
    // Whether the stage was reported at some time since the last clear.
    bool reported(const QString& stage, int timeoutMs);
    const QStringList& stages() const { return m_stages; }
    void clearStages() { m_stages.clear(); }
    const QString& log() const { return m_log; }
    qint64 pid() const { return m_process.processId(); }
    // SIGKILL, as a crash would end it, to the service and to what it runs at the moment (wg-quick,
    // ip, nft) but not to wireguard-go, which holds the interface; answers whether it has gone.
    bool killHard(int timeoutMs);

private slots:
    void takeState(const QVariantMap& state);

private:
    QDBusMessage message(const QString& method, const QVariantMap& arguments) const;

    QProcess m_process;
    QDBusConnection m_bus;
    std::map<qint64, QDBusPendingCall> m_calls;
    QHash<qint64, QString> m_methods;
    QStringList m_stages;
    QString m_lastStage;
    QString m_log;
    qint64 m_nextId = 1;
};
