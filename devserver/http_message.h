#pragma once
// HTTP/1.1 messages and an incremental request parser that never trusts its input.
#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QUrlQuery>
#include <optional>
#include <utility>
#include <vector>

namespace devserver {

struct HttpRequest {
    QByteArray method;
    QByteArray target;
    QString path; // percent-decoded, without the query
    QUrlQuery query;
    QByteArray version;                                     // "HTTP/1.1"
    std::vector<std::pair<QByteArray, QByteArray>> headers; // names lower-cased
    QByteArray body;
    QString client; // the peer's address, set by the connection

    qsizetype headerCount(const QByteArray& lowerName) const;

    std::optional<QByteArray> header(const QByteArray& lowerName) const;
    bool keepAlive() const;
};

struct HttpResponse {
    int status = 200;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    bool close = false;

    static HttpResponse json(int status, const QJsonValue& value);
    void setHeader(const QByteArray& name, const QByteArray& value);
    QByteArray serialize(bool keepAlive, bool headOnly) const;
};

QByteArray reasonPhrase(int status);

class HttpRequestParser {
public:
    static constexpr qsizetype maxHeaderBytes = 64 * 1024;
    static constexpr qsizetype maxBodyBytes = 8 * 1024 * 1024;

    enum class Outcome { NeedMore, Request, Continue, Failed };

    // Consumes bytes from buffer. Request: take(). Continue: the client waits for
    // "100 Continue" before it sends the body. Failed: failure() is the reply; close after it.
    Outcome feed(QByteArray& buffer);
    HttpRequest take();
    const HttpResponse& failure() const { return m_failure; }
    // True until a request's head is complete; the bytes waiting then are a head in progress.
    bool awaitingHead() const { return m_bodyLength < 0; }

private:
    Outcome fail(int status, const QString& message);
    bool parseHead(const QByteArray& head);

    HttpRequest m_request;
    qsizetype m_bodyLength = -1; // -1 while the head is incomplete
    bool m_continueSent = false;
    HttpResponse m_failure;
};

} // namespace devserver
