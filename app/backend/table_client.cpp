/*
 * Reads and writes table rows over HTTP, with filters in the query string and rows as JSON. Each
 * operation builds its path, awaits the shared BackendHttp and passes the reply through
 * throwIfFailed() before using it, so the code after that call can count on a complete 2xx reply.
 * Inserts write their JSON by hand to keep column order, while updates let QJsonObject order the
 * keys.
 */
#include "backend/table_client.h"

#include "backend/postgrest_exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

using namespace Qt::StringLiterals;

static HttpHeaders writeHeaders() {
    // "return=minimal" asks the server to leave the written rows out of its reply, which is why
    // the writers look at nothing but success.
    return {{"Content-Type", "application/json"}, {"Prefer", "return=minimal"}};
}

QString TableClient::filterQuery(const EqFilters& filters) {
    QString query;
    for (const auto& [column, value] : filters) {
        // ("id", "a&b") becomes "&id=eq.a%26b"; unencoded, the value's '&' would start another
        // parameter. The leading '&' suits a query that already has a select.
        query += u'&' + QString::fromLatin1(QUrl::toPercentEncoding(column)) + u"=eq."_s +
                 QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    return query;
}

void TableClient::throwIfFailed(const HttpReply& reply) {
    if (reply.tooLarge) throw PostgrestException::replyTooLarge();
    if (reply.transportFailed) throw PostgrestException::connectionFailed();
    if (reply.status >= 200 && reply.status <= 299) return;
    const QJsonObject body = QJsonDocument::fromJson(reply.body).object();
    QString message = body.value(u"message"_s).toString();
    if (message.isEmpty()) message = reply.reasonPhrase;
    // The code may be a JSON number or a string; toString() on a number gives an empty text, so
    // 404 is formatted separately.
    const QJsonValue code = body.value(u"code"_s);
    throw PostgrestException(message, code.isDouble() ? QString::number(code.toInt()) : code.toString(),
                             body.value(u"details"_s).toString(), body.value(u"hint"_s).toString(),
                             reply.status);
}

QCoro::Task<std::optional<QJsonObject>> TableClient::selectMaybeSingle(QString table, QString columns,
                                                                       EqFilters filters) {
    // Commas stay unencoded because they separate the column names.
    const QString path = u"/rest/v1/"_s + table + u"?select="_s +
                         QString::fromLatin1(QUrl::toPercentEncoding(columns, ",")) + filterQuery(filters);
    const HttpHeaders headers{{"Accept", "application/json"}};
    const HttpReply reply = co_await m_http.send("GET", path, QByteArray(), headers);
    throwIfFailed(reply);
    const QJsonDocument document = QJsonDocument::fromJson(reply.body);
    if (!document.isArray())
        throw PostgrestException(u"unexpected reply of the table API"_s, QString(), QString(), QString(),
                                 reply.status);
    const QJsonArray rows = document.array();
    // The request asks for a plain array, so the one-row rule is enforced here: two rows raise a
    // 406 although the reply's own status was 2xx.
    if (rows.size() > 1)
        throw PostgrestException(
            u"JSON object requested, multiple (or no) rows returned"_s, u"PGRST116"_s,
            u"Results contain %1 rows, application/vnd.pgrst.object+json requires 1 row"_s.arg(rows.size()),
            QString(), 406);
    if (rows.isEmpty()) co_return std::nullopt;
    if (!rows.first().isObject())
        throw PostgrestException(u"unexpected reply of the table API"_s, QString(), QString(), QString(),
                                 reply.status);
    co_return rows.first().toObject();
}

QCoro::Task<> TableClient::update(QString table, QJsonObject values, EqFilters filters) {
    QString path = u"/rest/v1/"_s + table + filterQuery(filters);
    // With no select in front, the first filter's '&' has to open the query: "/rest/v1/t&id=eq.7"
    // becomes "/rest/v1/t?id=eq.7". This relies on at least one filter.
    path.replace(path.indexOf(u'&'), 1, u'?');
    const HttpReply reply = co_await m_http.send(
        "PATCH", path, QJsonDocument(values).toJson(QJsonDocument::Compact), writeHeaders());
    throwIfFailed(reply);
}

// QJsonObject sorts its keys; a row keeps the caller's column order.
static QByteArray jsonText(const QJsonValue& value) {
    // QJsonDocument holds just an array or object at the top, so the value is written as ["x"] and
    // the outer brackets are cut off.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

static QByteArray orderedJson(const OrderedRow& row) {
    QByteArray json = "{";
    for (const auto& [column, value] : row) {
        // A length above 1 means a column already follows the opening brace.
        if (json.size() > 1) json += ',';
        json += jsonText(column) + ':' + jsonText(value);
    }
    return json + '}';
}

QCoro::Task<> TableClient::insert(QString table, OrderedRow row) {
    const HttpReply reply =
        co_await m_http.send("POST", u"/rest/v1/"_s + table, orderedJson(row), writeHeaders());
    throwIfFailed(reply);
}
