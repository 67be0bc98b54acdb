#pragma once
// An HTTP server on loopback that answers as a hostile or broken backend would: bodies that never
// end, bodies dripped slowly, header blocks that never end, wrong content types. It serves from a
// thread of its own, so a test may block on a child process while it answers.
#include <QByteArray>
#include <QHash>
#include <QMetaType>
#include <QMutex>
#include <QString>
#include <QThread>
#include <optional>

class HostileServerWorker;

class HostileServer {
public:
    struct Answer {
        enum class Kind {
            whole,          // status, headers and body at once
            endlessBody,    // headers, body, then filler without end
            drip,           // the body in pieces, one every dripIntervalMs
            endlessHeaders, // the status line, then header lines without end
            hugeHeader,     // the status line, then one header line that never ends
        };
        Kind kind = Kind::whole;
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
        // endlessBody: the Content-Length sent (absent when negative: the body ends with the connection).
        qint64 declaredLength = -1;
        int dripPieces = 10;
        int dripIntervalMs = 50;
    };

    static Answer whole(int status, QByteArray body, QByteArray contentType = "application/json");
    static Answer endless(QByteArray prefix = {}, QByteArray contentType = "application/json",
                          qint64 declaredLength = -1);
    static Answer drip(QByteArray body, int pieces, int intervalMs,
                       QByteArray contentType = "application/json");
    static Answer of(Answer::Kind kind);

    HostileServer();
    ~HostileServer();

    QString baseUrl() const;
    // Requests to path (without its query) get answer; any other gets 404.
    void on(const QByteArray& path, Answer answer);
    int requestsTo(const QByteArray& path) const;
    // Bytes written to clients so far, to tell that an endless answer really was under way.
    qint64 bytesSent() const;
    // Connections the clients have not closed yet.
    int openConnections() const;

private:
    friend class HostileServerWorker;
    std::optional<Answer> answerFor(const QByteArray& path);
    void countSent(qint64 bytes);
    void countOpen(int change);

    mutable QMutex m_mutex;
    QHash<QByteArray, Answer> m_answers;
    QHash<QByteArray, int> m_requests;
    qint64 m_sent = 0;
    int m_open = 0;
    quint16 m_port = 0;
    QThread m_thread;
    HostileServerWorker* m_worker = nullptr;
};

Q_DECLARE_METATYPE(HostileServer::Answer)
