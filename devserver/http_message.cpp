/*
 * Turns a byte stream into requests, and responses into bytes. feed() works in two stages told
 * apart by m_bodyLength: while it is -1 the head is sought and checked, after that the body is
 * awaited by its length. Bytes leave the caller's buffer only once a whole head or a whole body is
 * there, so what remains after a request is the start of the next one. A refusal is built by
 * fail() as a finished reply that closes the connection.
 */
#include "http_message.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QUrl>
#include <algorithm>

namespace devserver {

// Stored names are lower-cased, so an argument with capitals finds nothing. Of repeated headers
// the first one is returned.
std::optional<QByteArray> HttpRequest::header(const QByteArray& lowerName) const {
    for (const auto& [name, value] : headers)
        if (name == lowerName) return value;
    return std::nullopt;
}

qsizetype HttpRequest::headerCount(const QByteArray& lowerName) const {
    return std::count_if(headers.begin(), headers.end(),
                         [&](const auto& header) { return header.first == lowerName; });
}

bool HttpRequest::keepAlive() const {
    const QByteArray connection = header("connection").value_or(QByteArray()).toLower();
    // HTTP/1.0 closes unless asked to stay open; HTTP/1.1 stays open unless asked to close.
    if (version == "HTTP/1.0") return connection.contains("keep-alive");
    return !connection.contains("close");
}

HttpResponse HttpResponse::json(int status, const QJsonValue& value) {
    HttpResponse response;
    response.status = status;
    response.setHeader("Content-Type", "application/json; charset=utf-8");
    // A value that is neither an array nor an object turns into an empty object, so the body is
    // {}.
    response.body = value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                    : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    return response;
}

void HttpResponse::setHeader(const QByteArray& name, const QByteArray& value) {
    // A replaced header keeps its place and its first spelling: setting content-type after
    // Content-Type changes only the value.
    for (auto& [existing, current] : headers)
        if (existing.compare(name, Qt::CaseInsensitive) == 0) {
            current = value;
            return;
        }
    headers.emplace_back(name, value);
}

QByteArray HttpResponse::serialize(bool keepAlive, bool headOnly) const {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The C locale keeps day and month names in English, as the HTTP date format needs, whatever
    // the system language is.
    out +=
        "Date: " + QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toLatin1() +
        "\r\n";
    for (const auto& [name, value] : headers)
        out += name + ": " + value + "\r\n";
    // Replies with 1xx, 204 and 304 have no body and so state no length. A HEAD reply still states
    // the length of the body it leaves out.
    if (status != 204 && status != 304 && (status >= 200 || status < 100))
        out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += keepAlive && !close ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    out += "\r\n";
    if (!headOnly && status != 204 && status != 304) out += body;
    return out;
}

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 406:
        return "Not Acceptable";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 422:
        return "Unprocessable Entity";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        // For codes not listed above: 202 gives "OK", 418 "Client Error" and 502 "Server Error".
        return status < 300 ? "OK" : status < 500 ? "Client Error" : "Server Error";
    }
}

HttpRequestParser::Outcome HttpRequestParser::fail(int status, const QString& message) {
    m_failure = HttpResponse::json(status, QJsonObject{{QStringLiteral("message"), message}});
    m_failure.close = true;
    return Outcome::Failed;
}

static bool isToken(const QByteArray& text) {
    if (text.isEmpty()) return false;
    // Bytes from 128 up are refused whether char is signed or not: signed they are negative and
    // meet the first test, unsigned they meet the second.
    for (const char c : text)
        if (c <= 32 || c >= 127 || QByteArrayView("()<>@,;:\\\"/[]?={}").contains(c)) return false;
    return true;
}

bool HttpRequestParser::parseHead(const QByteArray& head) {
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> parts = lines.first().trimmed().split(' ');
    // Splitting at single spaces makes "GET  / HTTP/1.1", with two spaces, four parts, so it is
    // refused.
    if (parts.size() != 3 || !isToken(parts[0]) || parts[1].isEmpty()) return false;
    m_request.method = parts[0];
    m_request.target = parts[1];
    m_request.version = parts[2];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r')) line.chop(1);
        if (line.isEmpty()) continue;
        const qsizetype colon = line.indexOf(':');
        // A name must touch its colon: "Host : a" fails because of the space, and so does a
        // continuation line that begins with a space.
        if (colon <= 0 || !isToken(line.left(colon))) return false;
        m_request.headers.emplace_back(line.left(colon).toLower(), line.mid(colon + 1).trimmed());
    }
    if (!m_request.target.startsWith('/')) return false;
    // The made-up host lets QUrl parse a bare target. It also keeps a target such as //other/x a
    // path; parsed alone, "other" would become the host.
    const QUrl url(QString::fromLatin1("http://host") + QString::fromLatin1(m_request.target),
                   QUrl::StrictMode);
    if (!url.isValid()) return false;
    m_request.path = url.path(QUrl::FullyDecoded);
    // Left encoded so that a %26 inside a value is not taken for the separator between two items.
    m_request.query = QUrlQuery(url.query(QUrl::FullyEncoded));
    return true;
}

HttpRequestParser::Outcome HttpRequestParser::feed(QByteArray& buffer) {
    if (m_bodyLength < 0) {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        // A line ended by LF alone frames differently in other servers, so a proxy in front and
        // this server could disagree on where a request ends.
        const qsizetype headSpan = std::min(end < 0 ? buffer.size() : end, maxHeaderBytes + 1);
        // Only the head is scanned, since a body may hold any bytes. "GET / HTTP/1.1\nHost: a" is
        // refused at once: the LF at index 14 follows a '1', not a CR.
        for (qsizetype at = buffer.indexOf('\n'); at >= 0 && at < headSpan; at = buffer.indexOf('\n', at + 1))
            if (at == 0 || buffer.at(at - 1) != '\r') return fail(400, QStringLiteral("Malformed request"));
        if (end < 0) {
            if (buffer.size() > maxHeaderBytes) return fail(431, QStringLiteral("Request header too large"));
            return Outcome::NeedMore;
        }
        if (end > maxHeaderBytes) return fail(431, QStringLiteral("Request header too large"));
        m_request = HttpRequest{};
        m_continueSent = false;
        const QByteArray head = buffer.left(end);
        buffer.remove(0, end + 4);
        if (!parseHead(head)) return fail(400, QStringLiteral("Malformed request"));
        if (m_request.version != "HTTP/1.1" && m_request.version != "HTTP/1.0")
            return fail(505, QStringLiteral("HTTP version not supported"));
        // Two ways to find the body's end would let a proxy and this server split a stream apart
        // differently (request smuggling): refuse any doubt.
        if (m_request.headerCount("content-length") > 1)
            return fail(400, QStringLiteral("Repeated Content-Length"));
        if (m_request.header("transfer-encoding")) {
            if (m_request.header("content-length"))
                return fail(400, QStringLiteral("Content-Length together with Transfer-Encoding"));
            return fail(501, QStringLiteral("Transfer-Encoding is not supported; send Content-Length"));
        }
        // Leaves the head stage. Without Content-Length the body is empty and the request
        // completes in this same call.
        m_bodyLength = 0;
        if (const auto length = m_request.header("content-length")) {
            bool ok = false;
            const qlonglong n = length->toLongLong(&ok);
            // toLongLong accepts a sign, so "+5" and "-0" would pass the first two tests; hence
            // the separate checks for signs.
            if (!ok || n < 0 || length->startsWith('+') || length->startsWith('-'))
                return fail(400, QStringLiteral("Malformed Content-Length"));
            if (n > maxBodyBytes) return fail(413, QStringLiteral("Payload too large"));
            m_bodyLength = qsizetype(n);
        }
    }
    if (buffer.size() < m_bodyLength) {
        const bool wantsContinue =
            m_request.header("expect").value_or(QByteArray()).toLower() == "100-continue";
        // Asked for at most once per request, and not when body bytes are already here, since the
        // client is then not waiting.
        if (wantsContinue && !m_continueSent && buffer.isEmpty()) {
            m_continueSent = true;
            return Outcome::Continue;
        }
        return Outcome::NeedMore;
    }
    m_request.body = buffer.left(m_bodyLength);
    buffer.remove(0, m_bodyLength);
    m_bodyLength = -1;
    return Outcome::Request;
}

HttpRequest HttpRequestParser::take() {
    // Leaves m_request moved from until the next head replaces it, so call this once after each
    // Outcome::Request.
    return std::move(m_request);
}

} // namespace devserver
