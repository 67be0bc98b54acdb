/*
 * Lets a test make a request and read the answer in the next statement. The JSON and sign-in
 * helpers all pass through send, which runs a nested event loop until the reply finishes or ten
 * seconds pass, then copies the result into a plain value. The raw exchange skips the HTTP client
 * and works on a bare socket, so a test controls the exact bytes and can see whether the server
 * hung up.
 */
#pragma once
// Blocking HTTP for tests against a devserver that runs in its own thread.
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTimer>
#include <map>

struct ProbeReply {
    // Stays 0 when no HTTP response arrived, as with a refused connection or a timeout.
    int status = 0;
    QByteArray body;
    std::map<QByteArray, QByteArray> headers; // lower-case names

    // A body that is not a JSON object gives an empty object, so lookups yield undefined rather
    // than an error.
    QJsonObject object() const { return QJsonDocument::fromJson(body).object(); }
    QJsonArray array() const { return QJsonDocument::fromJson(body).array(); }
    QByteArray header(const QByteArray& name) const {
        const auto it = headers.find(name.toLower());
        return it == headers.end() ? QByteArray() : it->second;
    }
};

class HttpProbe {
public:
    explicit HttpProbe(QString baseUrl, QString anonKey)
        : m_base(std::move(baseUrl))
        , m_key(std::move(anonKey)) {}

    // bearer: empty sends the public key; "-" sends no Authorization header.
    ProbeReply send(const QByteArray& method, const QString& path, const QByteArray& body = {},
                    const QString& bearer = {}, std::map<QByteArray, QByteArray> extra = {}) const {
        // The path is appended as it stands: it starts with a slash and brings its own query,
        // already percent-encoded.
        QNetworkRequest request(QUrl(m_base + path));
        request.setRawHeader("apikey", m_key.toLatin1());
        if (bearer != QLatin1String("-"))
            request.setRawHeader("Authorization", "Bearer " + (bearer.isEmpty() ? m_key : bearer).toLatin1());
        if (!body.isEmpty()) request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // Applied last, so an entry here replaces a header of the same name set above.
        for (const auto& [name, value] : extra) {
            if (value.isNull())
                request.setRawHeader(name, QByteArray());
            else
                request.setRawHeader(name, value);
        }
        QNetworkReply* reply = m_network.sendCustomRequest(request, method, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        ProbeReply out;
        out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        out.body = reply->readAll();
        for (const auto& [name, value] : reply->rawHeaderPairs())
            out.headers[name.toLower()] = value;
        // The reply belongs to the manager, which outlives this call; without this, replies would
        // pile up until the probe dies.
        reply->deleteLater();
        return out;
    }

    ProbeReply post(const QString& path, const QJsonObject& body, const QString& bearer = {},
                    std::map<QByteArray, QByteArray> extra = {}) const {
        return send("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact), bearer,
                    std::move(extra));
    }

    // Signs in with a password; the session object.
    QJsonObject signIn(const QString& email, const QString& password) const {
        return post(QStringLiteral("/auth/v1/token?grant_type=password"),
                    {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}})
            .object();
    }

private:
    QString m_base;
    QString m_key;
    mutable QNetworkAccessManager m_network;
};

struct RawReply {
    QByteArray bytes;
    bool closedByServer = false; // rather than left open until the time limit
};

// Raw bytes in, the whole reply out (until the server closes or a time limit passes).
inline RawReply rawExchange(quint16 port, const QByteArray& bytes, int waitMs = 3000) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(3000)) return {};
    socket.write(bytes);
    socket.waitForBytesWritten(3000);
    RawReply reply;
    // The wait starts afresh after each chunk, so waitMs limits silence, not the total time.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(waitMs))
        reply.bytes += socket.readAll();
    // Picks up bytes that were still buffered when the connection closed.
    reply.bytes += socket.readAll();
    reply.closedByServer = socket.state() != QAbstractSocket::ConnectedState;
    return reply;
}
