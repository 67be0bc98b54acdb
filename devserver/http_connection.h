#pragma once
// One client connection: requests in order, keep-alive, time limits, and back-pressure.
#include "http_message.h"

#include <QFutureWatcher>
#include <QObject>
#include <QTimer>

class QTcpSocket;

namespace devserver {

class Router;

struct ConnectionLimits {
    int headDeadlineMs = 10'000; // from a head's first byte to its end
    int idleMs = 30'000;         // without a byte from the client
    // Unsent reply bytes above which no more requests are read from this client.
    static constexpr qint64 outputBound = 1024 * 1024;
};

// The peer's address as limits count it: an IPv4 client on an IPv6 socket is its IPv4 address.
QString clientAddress(const QTcpSocket& socket);

class HttpConnection : public QObject {
    Q_OBJECT
public:
    HttpConnection(QTcpSocket* socket, Router& router, ConnectionLimits limits, QObject* parent = nullptr);

    QString client() const { return m_client; }
    qint64 unsentBytes() const;
    bool readingPaused() const { return m_paused; }

private:
    void serve();
    void respond(const HttpResponse& response);
    void close();
    void send(const QByteArray& bytes);
    void written();
    void headTooSlow();

    QTcpSocket* m_socket;
    Router& m_router;
    ConnectionLimits m_limits;
    QString m_client;
    QByteArray m_buffer;
    HttpRequestParser m_parser;
    QTimer m_idle;
    QTimer m_headDeadline;
    QFutureWatcher<HttpResponse> m_pending; // a reply computed elsewhere; nothing is read meanwhile
    bool m_waiting = false;
    bool m_pendingKeepAlive = false;
    bool m_pendingHeadOnly = false;
    bool m_paused = false;
    bool m_closing = false;
};

} // namespace devserver
