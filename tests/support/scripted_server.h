#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QTcpServer;
class QTcpSocket;

// A tiny HTTP/1.1 server on loopback that answers exactly what a test scripts, and records requests.
class ScriptedServer : public QObject {
    Q_OBJECT
public:
    struct Reply {
        int status = 200;
        QByteArray reason; // empty: the status's usual phrase; use noReason for an empty one
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        bool stall = false; // never answer
        bool noReason = false;
        bool drop = false; // close the connection without an answer
    };
    struct Request {
        QByteArray method;
        QByteArray target; // path and query
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QByteArray header(const QByteArray& name) const;
        QByteArray path() const;
    };

    static Reply json(int status, const QByteArray& body);
    static Reply text(int status, const QByteArray& body, const QByteArray& contentType = "text/plain");

    explicit ScriptedServer(QObject* parent = nullptr);
    ~ScriptedServer() override;

    QString baseUrl() const;
    // The reply for requests whose method matches and whose path (without query) equals path.
    void script(const QByteArray& method, const QByteArray& path, Reply reply);
    void clearScripts() { m_scripts.clear(); }
    const QList<Request>& requests() const { return m_requests; }
    QList<Request> requestsTo(const QByteArray& path) const;
    void clearRequests() { m_requests.clear(); }

private:
    void serve(QTcpSocket* socket);

    QTcpServer* m_server;
    QHash<QByteArray, Reply> m_scripts;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<Request> m_requests;
};
