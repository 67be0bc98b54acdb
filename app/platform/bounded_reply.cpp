#include "platform/bounded_reply.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <algorithm>

namespace {
// Bytes Qt may hold for a reply before the download waits for them to be read.
constexpr qint64 readAhead = 256 * 1024;
} // namespace

BoundedReply* BoundedReply::attach(QNetworkReply* reply, qint64 maxBytes,
                                   std::chrono::milliseconds timeLimit) {
    return new BoundedReply(reply, maxBytes, timeLimit);
}

BoundedReply::BoundedReply(QNetworkReply* reply, qint64 maxBytes, std::chrono::milliseconds timeLimit)
    : QObject(reply)
    , m_reply(reply)
    , m_cap(maxBytes) {
    reply->setReadBufferSize(readAhead);
    connect(reply, &QNetworkReply::metaDataChanged, this, &BoundedReply::checkDeclaredLength);
    connect(reply, &QNetworkReply::readyRead, this, &BoundedReply::readAvailable);
    // Aborting finishes the reply and may resume its waiter inside this slot; the reply (and this
    // object with it) is deleted later from the event loop, never while the slot runs.
    QTimer::singleShot(timeLimit, this, [this] {
        if (m_reply && m_reply->isRunning()) {
            m_timedOut = true;
            cut();
        }
    });
}

void BoundedReply::setHeadRule(qsizetype headSize, HeadRule rule) {
    m_headSize = headSize;
    m_headRule = std::move(rule);
}

void BoundedReply::checkDeclaredLength() {
    if (!m_reply) return;
    m_headersSeen = true;
    bool known = false;
    const qint64 declared = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && declared > m_cap) refuse();
}

void BoundedReply::readAvailable() {
    while (m_reply && !m_tooLarge && m_reply->bytesAvailable() > 0) {
        const qint64 room = m_cap - m_body.size();
        const QByteArray chunk = m_reply->read(std::min<qint64>(readAhead, room + 1));
        if (chunk.isEmpty()) break;
        if (chunk.size() > room) {
            refuse();
            return;
        }
        m_body += chunk;
        if (m_headRule && m_body.size() >= m_headSize) {
            const HeadRule rule = std::exchange(m_headRule, HeadRule());
            m_cap = std::min(m_cap, rule(QByteArrayView(m_body).first(m_headSize)));
            if (m_body.size() > m_cap) {
                refuse();
                return;
            }
        }
    }
}

void BoundedReply::refuse() {
    m_tooLarge = true;
    m_body.clear();
    m_body.squeeze();
    if (m_reply && m_reply->isRunning()) cut();
}

void BoundedReply::cut() {
    // A header block without end holds the network thread that reads it: it reads on while bytes keep
    // coming and never sees the abort. Later requests get a fresh thread instead of queueing behind it.
    // Cleared first, as the abort may resume a waiter that sends the next request at once.
    if (!m_headersSeen && m_reply->manager()) m_reply->manager()->clearConnectionCache();
    m_reply->abort();
}

QByteArray BoundedReply::takeBody() {
    readAvailable();
    if (m_tooLarge) return {};
    return std::exchange(m_body, QByteArray());
}
