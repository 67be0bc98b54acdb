#include "http_connection.h"

#include "router.h"

#include <QTcpSocket>

namespace devserver {

namespace {
constexpr int idleLimitMs = 30'000;
}

HttpConnection::HttpConnection(QTcpSocket* socket, Router& router, QObject* parent)
    : QObject(parent)
    , m_socket(socket)
    , m_router(router) {
    m_socket->setParent(this);
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleLimitMs);
    connect(&m_idle, &QTimer::timeout, m_socket, &QTcpSocket::disconnectFromHost);
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::readAvailable);
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    m_idle.start();
    readAvailable();
}

void HttpConnection::send(const QByteArray& bytes) {
    m_socket->write(bytes);
}

void HttpConnection::readAvailable() {
    if (m_closing) {
        m_socket->readAll();
        return;
    }
    m_buffer += m_socket->readAll();
    m_idle.start();
    while (!m_closing) {
        switch (m_parser.feed(m_buffer)) {
        case HttpRequestParser::Outcome::NeedMore:
            return;
        case HttpRequestParser::Outcome::Continue:
            send("HTTP/1.1 100 Continue\r\n\r\n");
            return;
        case HttpRequestParser::Outcome::Failed:
            send(m_parser.failure().serialize(false, false));
            m_closing = true;
            break;
        case HttpRequestParser::Outcome::Request: {
            const HttpRequest request = m_parser.take();
            const HttpResponse response = m_router.handle(request);
            const bool keepAlive = request.keepAlive() && !response.close;
            send(response.serialize(keepAlive, request.method == "HEAD"));
            m_closing = !keepAlive;
            break;
        }
        }
    }
    m_buffer.clear();
    m_socket->disconnectFromHost();
}

} // namespace devserver
