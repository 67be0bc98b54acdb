/*
 * Serves scripted bad answers from a second thread. HostileServer is the side the test calls; its
 * worker lives on m_thread and owns the listening socket and the client sockets. A connection's
 * bytes are gathered until the request is complete, its path is looked up and counted through
 * answerFor, and answer then writes at once, endlessly or on a timer. The two threads share the
 * answers and counters, which m_mutex guards. m_port needs no lock, since it is written before the
 * constructor returns.
 */
#include "hostile_server.h"
#include "http_message.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
// The filler of endless answers, written again whenever the socket has taken most of it.
const QByteArray filler(64 * 1024, 'x');
// Writing pauses once this much is unsent. A 64 KiB filler is added only below the mark, so the
// filler leaves less than 320 KiB waiting in memory even when a client stops reading.
constexpr qint64 lowWater = 256 * 1024;
// 32 KiB every 50 ms: 640 KiB/s, about 19 MiB over a 30 s time limit.
constexpr int headerPaceMs = 50;
} // namespace

class HostileServerWorker : public QObject {
public:
    explicit HostileServerWorker(HostileServer& owner)
        : m_owner(owner) {}

    quint16 listen() {
        // Made here and not in the constructor, because a socket must be created on the thread
        // whose event loop serves it, and listen runs after the move.
        m_server = new QTcpServer(this);
        m_server->listen(QHostAddress::LocalHost, 0);
        connect(m_server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket* socket = m_server->nextPendingConnection()) {
                m_owner.countOpen(+1);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QObject::destroyed, this, [this] { m_owner.countOpen(-1); });
            }
        });
        return m_server->serverPort();
    }

private:
    void readRequest(QTcpSocket* socket) {
        // A request may arrive in pieces, so each socket's bytes are kept until the whole of it is
        // there.
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        // Stays 0 without a Content-Length header, so a plain GET is complete at its blank line.
        qint64 length = 0;
        for (const QByteArray& line : lines) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = line.mid(colon + 1).trimmed().toLongLong();
        }
        // The 4 is the blank line's "\r\n\r\n": with end at 100 and a 20-byte body, 124 bytes are
        // needed.
        if (buffer.size() < end + 4 + length) return;
        // "GET /a?b=1 HTTP/1.1" gives the target "/a?b=1", then "/a". A line without a second word
        // gives an empty path instead of an out-of-range access.
        const QList<QByteArray> first = lines.first().trimmed().split(' ');
        QByteArray target = first.value(1);
        if (const qsizetype question = target.indexOf('?'); question >= 0) target.truncate(question);
        // This ends the life of the entry that buffer refers to, so buffer must not be used below.
        // Dropping readyRead as well limits each connection to one request.
        m_buffers.remove(socket);
        disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
        answer(socket, m_owner.answerFor(target));
    }

    // Counts bytes as they are handed to the socket, so the total can run ahead of what the client
    // has received.
    void send(QTcpSocket* socket, const QByteArray& bytes) {
        socket->write(bytes);
        m_owner.countSent(bytes.size());
    }

    void answer(QTcpSocket* socket, std::optional<HostileServer::Answer> found) {
        using Kind = HostileServer::Answer::Kind;
        const HostileServer::Answer a =
            found.value_or(HostileServer::whole(404, R"({"message":"not found"})"));
        const QByteArray statusLine =
            "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + devserver::reasonPhrase(a.status) + "\r\n";
        const QByteArray type =
            a.contentType.isEmpty() ? QByteArray() : "Content-Type: " + a.contentType + "\r\n";
        switch (a.kind) {
        case Kind::whole:
            send(socket, statusLine + type + "Content-Length: " + QByteArray::number(a.body.size()) +
                             "\r\nConnection: close\r\n\r\n" + a.body);
            socket->disconnectFromHost();
            return;
        case Kind::endlessBody: {
            const QByteArray length = a.declaredLength >= 0
                                          ? "Content-Length: " + QByteArray::number(a.declaredLength) + "\r\n"
                                          : QByteArray();
            send(socket, statusLine + type + length + "Connection: close\r\n\r\n" + a.body);
            keepWriting(socket, filler);
            return;
        }
        case Kind::endlessHeaders: {
            send(socket, statusLine + type);
            QByteArray lines;
            // Each line is 11 + 1000 + 2 = 1013 bytes, so 32 of them make 32416, close to the 32
            // KiB per tick of the pace. No blank line follows, so the header block never ends.
            for (int i = 0; i < 32; ++i)
                lines += QByteArray("X-Padding: ") + QByteArray(1000, 'h') + "\r\n";
            keepPacing(socket, lines);
            return;
        }
        case Kind::hugeHeader:
            send(socket, statusLine + type + "X-Padding: ");
            keepPacing(socket, filler.left(32 * 1024));
            return;
        case Kind::drip:
            send(socket, statusLine + type + "Content-Length: " + QByteArray::number(a.body.size()) +
                             "\r\nConnection: close\r\n\r\n");
            dripNext(socket, a.body, std::max(1, a.dripPieces), a.dripIntervalMs, 0);
            return;
        }
    }

    // Writes piece again and again while the client reads, without ever holding much unsent.
    void keepWriting(QTcpSocket* socket, const QByteArray& piece) {
        auto top = [this, socket, piece] {
            while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < lowWater)
                send(socket, piece);
        };
        // The socket is the context object, so the connection and its copy of piece go when the
        // socket does.
        connect(socket, &QTcpSocket::bytesWritten, socket, top);
        top();
    }

    // Header blocks go at a set pace: the client's network layer keeps all of a block it reads, so
    // its growth until the time limit cuts the request follows the server's rate, not the machine's speed.
    void keepPacing(QTcpSocket* socket, const QByteArray& piece) {
        // As a child of the socket the timer stops with it. A tick is skipped while too much is
        // still unsent.
        auto* pace = new QTimer(socket);
        connect(pace, &QTimer::timeout, socket, [this, socket, piece] {
            if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < lowWater)
                send(socket, piece);
        });
        pace->start(headerPaceMs);
        send(socket, piece);
    }

    void dripNext(QTcpSocket* socket, QByteArray body, int pieces, int intervalMs, int sent) {
        // Rounded up, so the pieces never exceed the number asked for but may be fewer: 10 bytes
        // in 4 pieces go as 3, 3, 3, 1, and in 6 pieces as five of 2. An empty body gives size 0
        // and closes at once.
        const qsizetype size = (body.size() + pieces - 1) / pieces;
        const qsizetype from = qsizetype(sent) * size;
        if (from >= body.size()) {
            socket->disconnectFromHost();
            return;
        }
        send(socket, body.mid(from, size));
        // The close comes one interval after the last piece, on the call that finds nothing left.
        // With the socket as context, a client that leaves early cancels the pending step.
        QTimer::singleShot(intervalMs, socket,
                           [=, this] { dripNext(socket, body, pieces, intervalMs, sent + 1); });
    }

    HostileServer& m_owner;
    QTcpServer* m_server = nullptr;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

HostileServer::Answer HostileServer::whole(int status, QByteArray body, QByteArray contentType) {
    Answer a;
    a.status = status;
    a.body = std::move(body);
    a.contentType = std::move(contentType);
    return a;
}

HostileServer::Answer HostileServer::endless(QByteArray prefix, QByteArray contentType,
                                             qint64 declaredLength) {
    Answer a;
    a.kind = Answer::Kind::endlessBody;
    a.body = std::move(prefix);
    a.contentType = std::move(contentType);
    a.declaredLength = declaredLength;
    return a;
}

HostileServer::Answer HostileServer::drip(QByteArray body, int pieces, int intervalMs,
                                          QByteArray contentType) {
    Answer a;
    a.kind = Answer::Kind::drip;
    a.body = std::move(body);
    a.dripPieces = pieces;
    a.dripIntervalMs = intervalMs;
    a.contentType = std::move(contentType);
    return a;
}

HostileServer::Answer HostileServer::of(Answer::Kind kind) {
    Answer a;
    a.kind = kind;
    return a;
}

// The worker has no parent, as an object with one cannot be moved to another thread. The blocking
// call needs the thread's event loop, so the thread is started first; when it returns, the port is
// known and baseUrl can be used.
HostileServer::HostileServer() {
    m_thread.setObjectName(QStringLiteral("hostile-server"));
    m_thread.start();
    m_worker = new HostileServerWorker(*this);
    m_worker->moveToThread(&m_thread);
    QMetaObject::invokeMethod(
        m_worker, [this] { m_port = m_worker->listen(); }, Qt::BlockingQueuedConnection);
}

// The worker is deleted on its own thread, where its sockets and timers live. That must come
// before quit: with the event loop gone, the blocking call would wait forever.
HostileServer::~HostileServer() {
    QMetaObject::invokeMethod(
        m_worker, [this] { delete m_worker; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QString HostileServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

// A second call for the same path replaces its answer; one already being sent goes on unchanged,
// since the worker holds a copy.
void HostileServer::on(const QByteArray& path, Answer answer) {
    QMutexLocker lock(&m_mutex);
    m_answers.insert(path, std::move(answer));
}

int HostileServer::requestsTo(const QByteArray& path) const {
    QMutexLocker lock(&m_mutex);
    return m_requests.value(path);
}

qint64 HostileServer::bytesSent() const {
    QMutexLocker lock(&m_mutex);
    return m_sent;
}

// Counts the request even when the path has no answer, so requestsTo also sees those that got 404.
// The answer is copied out while the lock is held, because on may change the table right after.
std::optional<HostileServer::Answer> HostileServer::answerFor(const QByteArray& path) {
    QMutexLocker lock(&m_mutex);
    ++m_requests[path];
    const auto found = m_answers.constFind(path);
    if (found == m_answers.constEnd()) return std::nullopt;
    return *found;
}

int HostileServer::openConnections() const {
    QMutexLocker lock(&m_mutex);
    return m_open;
}

void HostileServer::countOpen(int change) {
    QMutexLocker lock(&m_mutex);
    m_open += change;
}

void HostileServer::countSent(qint64 bytes) {
    QMutexLocker lock(&m_mutex);
    m_sent += bytes;
}
