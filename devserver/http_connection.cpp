/*
 * Drives one client socket through a single loop, serve(), which reads bytes, feeds them to the
 * parser and hands each parsed request to the router. The loop stops while a reply is being
 * computed, while too many reply bytes are unsent or once the connection is closing; the reply
 * watcher, bytesWritten or readyRead starts it again. Requests are therefore answered one at a
 * time, in the order they arrived.
 */
#include "http_connection.h"

#include "router.h"

#include <QJsonObject>
#include <QTcpSocket>

namespace devserver {

namespace {

// Reads from the socket go through a buffer this small, so a client that is not being read
// from is held back by TCP rather than by this process's memory.
constexpr qint64 socketReadBuffer = 64 * 1024;

} // namespace

QString clientAddress(const QTcpSocket& socket) {
    const QHostAddress peer = socket.peerAddress();
    bool mapped = false;
    const quint32 v4 = peer.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4).toString() : peer.toString();
}

HttpConnection::HttpConnection(QTcpSocket* socket, Router& router, ConnectionLimits limits, QObject* parent)
    : QObject(parent)
    , m_socket(socket)
    , m_router(router)
    , m_limits(limits)
    , m_client(clientAddress(*socket)) {
    m_socket->setParent(this);
    m_socket->setReadBufferSize(socketReadBuffer);
    m_idle.setSingleShot(true);
    m_idle.setInterval(m_limits.idleMs);
    m_headDeadline.setSingleShot(true);
    m_headDeadline.setInterval(m_limits.headDeadlineMs);
    connect(&m_idle, &QTimer::timeout, m_socket, &QTcpSocket::disconnectFromHost);
    connect(&m_headDeadline, &QTimer::timeout, this, &HttpConnection::headTooSlow);
    connect(&m_pending, &QFutureWatcherBase::finished, this, [this] {
        // Cleared before serve(), whose loop does not run while a reply is awaited.
        m_waiting = false;
        respond(m_pending.result());
        serve();
    });
    connect(m_socket, &QTcpSocket::readyRead, this, [this] {
        m_idle.start();
        serve();
    });
    connect(m_socket, &QTcpSocket::bytesWritten, this, &HttpConnection::written);
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    m_idle.start();
    // Bytes may have arrived before readyRead was connected, and no signal would announce them
    // again.
    serve();
}

qint64 HttpConnection::unsentBytes() const {
    return m_socket->bytesToWrite();
}

void HttpConnection::send(const QByteArray& bytes) {
    m_socket->write(bytes);
}

void HttpConnection::written() {
    if (m_paused && m_socket->bytesToWrite() <= ConnectionLimits::outputBound) serve();
}

void HttpConnection::headTooSlow() {
    if (m_closing || m_waiting || m_paused) return;
    m_pendingKeepAlive = false;
    m_pendingHeadOnly = false;
    respond(HttpResponse::json(
        408, QJsonObject{{QStringLiteral("message"), QStringLiteral("Request head too slow")}}));
}

void HttpConnection::close() {
    m_closing = true;
    m_headDeadline.stop();
    m_buffer.clear();
    m_socket->disconnectFromHost();
}

void HttpConnection::respond(const HttpResponse& response) {
    const bool keepAlive = m_pendingKeepAlive && !response.close;
    send(response.serialize(keepAlive, m_pendingHeadOnly));
    if (!keepAlive) close();
}

void HttpConnection::serve() {
    if (m_closing) {
        m_socket->readAll();
        return;
    }
    while (!m_closing && !m_waiting) {
        // Worked out anew on each pass, so pipelined requests stop being served once their replies
        // pile up past the bound; written() resumes the loop when enough has drained.
        m_paused = m_socket->bytesToWrite() > ConnectionLimits::outputBound;
        if (m_paused) break;
        m_buffer += m_socket->readAll();
        const HttpRequestParser::Outcome outcome = m_parser.feed(m_buffer);
        if (outcome == HttpRequestParser::Outcome::NeedMore) break;
        if (outcome == HttpRequestParser::Outcome::Continue) {
            send("HTTP/1.1 100 Continue\r\n\r\n");
            break;
        }
        if (outcome == HttpRequestParser::Outcome::Failed) {
            m_pendingKeepAlive = false;
            m_pendingHeadOnly = false;
            respond(m_parser.failure());
            break;
        }
        m_headDeadline.stop();
        HttpRequest request = m_parser.take();
        request.client = m_client;
        // Kept in members because a late reply is sent from the watcher's callback, when this
        // request is gone.
        m_pendingKeepAlive = request.keepAlive();
        m_pendingHeadOnly = request.method == "HEAD";
        const QFuture<HttpResponse> reply = m_router.handle(request);
        if (reply.isFinished()) {
            respond(reply.result());
        } else {
            m_waiting = true;
            m_pending.setFuture(reply);
        }
    }
    // The head deadline runs only while a head is arriving and this side is reading it.
    if (!m_closing && !m_waiting && !m_paused && m_parser.awaitingHead() && !m_buffer.isEmpty()) {
        // A running deadline is not restarted, so a client that sends its head one byte at a time
        // cannot push it back the way it does the idle timer.
        if (!m_headDeadline.isActive()) m_headDeadline.start();
    } else {
        m_headDeadline.stop();
    }
}

} // namespace devserver
