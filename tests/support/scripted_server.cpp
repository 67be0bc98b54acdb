/*
 * Accepts TCP connections on loopback, gathers the bytes of each connection in a buffer of its
 * own, cuts complete HTTP requests out of it and writes back the reply scripted for that method
 * and path. A request is recorded before its answer is chosen, so stalled, dropped and unscripted
 * requests show up in requestsTo() as well. The work hangs on socket signals, so nothing is
 * answered until the owning thread runs its event loop.
 */
#include "scripted_server.h"
#include "http_message.h"

#include <QTcpServer>
#include <QTcpSocket>

// The first match wins, whatever its case; a missing header and one with an empty value both give
// an empty array.
QByteArray ScriptedServer::Request::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

QByteArray ScriptedServer::Request::path() const {
    const qsizetype question = target.indexOf('?');
    return question < 0 ? target : target.left(question);
}

ScriptedServer::Reply ScriptedServer::json(int status, const QByteArray& body) {
    return text(status, body, "application/json");
}

ScriptedServer::Reply ScriptedServer::text(int status, const QByteArray& body,
                                           const QByteArray& contentType) {
    Reply reply;
    reply.status = status;
    reply.body = body;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), contentType));
    return reply;
}

ScriptedServer::ScriptedServer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this)) {
    // Port 0 lets the system pick a free port, which baseUrl() reads back.
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                // The map is keyed by the socket's address, so a later socket at the same address
                // would otherwise inherit leftover bytes.
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

ScriptedServer::~ScriptedServer() = default;

QString ScriptedServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort());
}

void ScriptedServer::script(const QByteArray& method, const QByteArray& path, Reply reply) {
    // The key is, say, "GET /rest/v1/profiles"; scripting the same pair again replaces the earlier
    // reply.
    m_scripts.insert(method + ' ' + path, std::move(reply));
}

QList<ScriptedServer::Request> ScriptedServer::requestsTo(const QByteArray& path) const {
    QList<Request> matching;
    for (const Request& request : m_requests)
        if (request.path() == path) matching.append(request);
    return matching;
}

void ScriptedServer::serve(QTcpSocket* socket) {
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    // One read may hold several requests, or part of one, which then stays in the buffer for the
    // next readyRead.
    for (;;) {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        Request request;
        const QList<QByteArray> first = lines.first().trimmed().split(' ');
        if (first.size() < 2) {
            socket->disconnectFromHost();
            return;
        }
        request.method = first[0];
        request.target = first[1];
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon < 0) continue;
            const QByteArray name = lines[i].left(colon).trimmed();
            const QByteArray value = lines[i].mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) length = value.toLongLong();
        }
        // With the blank line at 50 and a body of 20 the request needs 74 bytes; until then
        // nothing is removed and the headers are parsed afresh next time.
        if (buffer.size() < end + 4 + length) return;
        request.body = buffer.mid(end + 4, length);
        buffer.remove(0, end + 4 + length);
        m_requests.append(request);

        Reply reply;
        reply.status = 404;
        const auto scripted = m_scripts.constFind(request.method + ' ' + request.path());
        if (scripted != m_scripts.constEnd()) reply = *scripted;
        // The connection stays open, and a further request on it can still be answered.
        if (reply.stall) continue;
        if (reply.drop) {
            socket->abort();
            // abort() emits disconnected, whose handler removes the entry that buffer refers to,
            // so the loop must not go on.
            return;
        }
        QByteArray response = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' +
                              (reply.noReason           ? QByteArray()
                               : reply.reason.isEmpty() ? devserver::reasonPhrase(reply.status)
                                                        : reply.reason) +
                              "\r\n";
        for (const auto& [name, value] : reply.headers)
            response += name + ": " + value + "\r\n";
        response += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n" + reply.body;
        socket->write(response);
    }
}
