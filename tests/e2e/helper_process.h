#pragma once

#include "platform/standard_codec.h"

#include <QHash>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>

// One running tunnel helper, spoken to over its standard input and output like the app does.
// Its log is kept (and passed on to the test's own).
class HelperProcess {
public:
    HelperProcess(const QString& runtimeDir, const QString& interfaceName, const QStringList& options);
    ~HelperProcess();

    // Sends the calls in one write (gap 0) or one by one with the gap between them; answers
    // their ids. Every "start" carries startArguments, every "initialize" initializeArguments.
    QList<qint64> send(const QStringList& methods, const QVariantMap& startArguments, int gapMs,
                       const QVariantMap& initializeArguments = {});
    bool answered(const QList<qint64>& ids, int timeoutMs);
    // The decoded answer; throws the call's failure.
    QVariant answer(qint64 id) const;
    // Sends one call with these arguments and waits for its answer; throws the call's failure or std::runtime_error.
    QVariant call(const QString& method, const QVariantMap& arguments, int timeoutMs = 30000);
    QString stageAnswer();
    bool reaches(const QString& stage, int timeoutMs);
    // Whether the stage was reported at some time since the last clear.
    bool reported(const QString& stage, int timeoutMs);
    const QStringList& stages() const { return m_stages; }
    void clearStages() { m_stages.clear(); }
    const QString& log() const { return m_log; }
    // SIGKILL, as a crash would end it; answers whether it has gone within the time.
    bool killHard(int timeoutMs);

private:
    void read();

    QProcess m_process;
    StandardCodec::FrameReader m_reader;
    QHash<qint64, QByteArray> m_replies;
    QStringList m_stages;
    QString m_log;
    qint64 m_nextId = 1;
};
