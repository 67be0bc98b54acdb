/*
 * Runs the tunnel helper as a child process, writes framed calls to its standard input and sorts
 * what comes back into replies by id and a list of stages. Output arrives through signals, so the
 * waiting methods use QTest::qWaitFor, which keeps the event loop turning. send and call take
 * their ids from one counter, answered watches for those ids among the replies, and answer decodes
 * the one asked for.
 */
#include "helper_process.h"

#include "helper_wire.h"

#include <QTest>

#include <cstdio>
#include <stdexcept>

HelperProcess::HelperProcess(const QString& runtimeDir, const QString& interfaceName,
                             const QStringList& options) {
    // Connected before the start, so the first output already finds its handler.
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { read(); });
    QObject::connect(&m_process, &QProcess::readyReadStandardError, [this] {
        const QByteArray bytes = m_process.readAllStandardError();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        m_log += QString::fromUtf8(bytes);
    });
    m_process.start(QStringLiteral(PELMORA_TUNNEL_HELPER_PATH),
                    QStringList{QStringLiteral("--runtime-dir"), runtimeDir, QStringLiteral("--interface"),
                                interfaceName} +
                        options);
}

HelperProcess::~HelperProcess() {
    // The end of its input gives the helper 5 seconds to leave by itself before it is killed.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000)) m_process.kill();
}

QList<qint64> HelperProcess::send(const QStringList& methods, const QVariantMap& startArguments, int gapMs,
                                  const QVariantMap& initializeArguments) {
    QList<qint64> ids;
    QByteArray pending;
    for (const QString& method : methods) {
        const qint64 id = m_nextId++;
        ids << id;
        const QVariantMap arguments = method == QLatin1String("start")        ? startArguments
                                      : method == QLatin1String("initialize") ? initializeArguments
                                                                              : QVariantMap();
        pending += HelperWire::request(id, StandardCodec::encodeMethodCall({method, arguments}));
        // With no gap the frames pile up in pending and leave in the single write after the loop,
        // so the helper can find several calls waiting at once.
        if (gapMs == 0) continue;
        m_process.write(std::exchange(pending, {}));
        // qWait runs the event loop, so replies and stages are taken in during the gap as well.
        if (method != methods.last()) QTest::qWait(gapMs);
    }
    if (!pending.isEmpty()) m_process.write(pending);
    return ids;
}

bool HelperProcess::answered(const QList<qint64>& ids, int timeoutMs) {
    // Replies stay in the table once read, so the same ids can be waited for again. An empty list
    // counts as answered at once.
    return QTest::qWaitFor(
        [&] {
            return std::all_of(ids.begin(), ids.end(), [&](qint64 id) { return m_replies.contains(id); });
        },
        timeoutMs);
}

QVariant HelperProcess::answer(qint64 id) const {
    return StandardCodec::decodeEnvelope(m_replies.value(id));
}

QVariant HelperProcess::call(const QString& method, const QVariantMap& arguments, int timeoutMs) {
    const qint64 id = m_nextId++;
    m_process.write(HelperWire::request(id, StandardCodec::encodeMethodCall({method, arguments})));
    // A reply that comes after the timeout is still stored under its id, so it cannot be mistaken
    // for the answer to a later call.
    if (!answered({id}, timeoutMs)) throw std::runtime_error("no answer to " + method.toStdString());
    return answer(id);
}

QString HelperProcess::stageAnswer() {
    const qint64 id = send({QStringLiteral("stage")}, {}, 0).first();
    // Silence becomes text, so a comparison with the expected stage fails with a readable value.
    return answered({id}, 5000) ? answer(id).toString() : QStringLiteral("(no answer)");
}

bool HelperProcess::reaches(const QString& stage, int timeoutMs) {
    // Only the newest stage counts. After stages A and B, reaches(A) keeps waiting while
    // reported(A) is true at once, so a stage that may pass quickly needs reported.
    return QTest::qWaitFor([&] { return !m_stages.isEmpty() && m_stages.last() == stage; }, timeoutMs);
}

bool HelperProcess::reported(const QString& stage, int timeoutMs) {
    return QTest::qWaitFor([&] { return m_stages.contains(stage); }, timeoutMs);
}

bool HelperProcess::killHard(int timeoutMs) {
    m_process.kill();
    return m_process.waitForFinished(timeoutMs);
}

void HelperProcess::read() {
    m_reader.append(m_process.readAllStandardOutput());
    // One read may bring half a frame or several. The reader keeps an unfinished one until more
    // bytes arrive, and the loop takes out every complete one. A frame with a "stage" entry is a
    // report and the rest are replies.
    while (const auto message = m_reader.next()) {
        const QVariantMap frame = StandardCodec::decodeValue(*message).toMap();
        if (frame.contains(QStringLiteral("stage")))
            m_stages << frame.value(QStringLiteral("stage")).toString();
        else
            m_replies.insert(frame.value(QStringLiteral("id")).toLongLong(),
                             frame.value(QStringLiteral("reply")).toByteArray());
    }
}
