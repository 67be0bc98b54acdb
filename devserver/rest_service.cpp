// The table API under /rest/v1: profiles and client_errors with row ownership from the token.
#include "database.h"
#include "server_state.h"
#include "service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace devserver {

namespace {

// Decides how a value is bound for SQL and how it is turned back into JSON, see rowValues() and
// toJson().
enum class ColumnType { Text, Boolean, Integer };

// The names go into SQL text as they stand, so they must come from the fixed list in tables(), not
// from a request.
struct Column {
    const char* name;
    ColumnType type;
    // Whether a client may set the column in a POST or PATCH body; reading and filtering do not
    // look at it.
    bool writable;
};

struct Table {
    const char* name;
    std::vector<Column> columns;
    const char* owner; // the column that must equal the caller's id
    bool ownerReads;   // whether owners may read their rows
    bool ownerUpdates; // whether owners may update their rows
};

// The whitelist behind every statement in this file. Its static storage lets m_table and the
// results of findColumn() stay valid as plain pointers.
const std::vector<Table>& tables() {
    static const std::vector<Table> list = {
        {"profiles",
         {{"id", ColumnType::Text, false},
          {"threat_protection_enabled", ColumnType::Boolean, true},
          {"created_at", ColumnType::Text, false},
          {"updated_at", ColumnType::Text, false}},
         "id",
         true,
         true},
        {"client_errors",
         {{"id", ColumnType::Integer, false},
          {"created_at", ColumnType::Text, false},
          {"user_id", ColumnType::Text, true},
          {"platform", ColumnType::Text, true},
          {"app_version", ColumnType::Text, true},
          {"area", ColumnType::Text, true},
          {"message", ColumnType::Text, true},
          {"detail", ColumnType::Text, true}},
         "user_id",
         false,
         false},
    };
    return list;
}

// All four keys are present in each error, with null for details and hint when the caller gives
// none, so clients can rely on the shape.
HttpResponse pgError(int status, const QString& code, const QString& message,
                     const QJsonValue& details = QJsonValue::Null,
                     const QJsonValue& hint = QJsonValue::Null) {
    return HttpResponse::json(status, QJsonObject{{QStringLiteral("code"), code},
                                                  {QStringLiteral("details"), details},
                                                  {QStringLiteral("hint"), hint},
                                                  {QStringLiteral("message"), message}});
}

// The match is exact and case-sensitive; nullptr means the name is unknown and must not reach the
// SQL.
const Column* findColumn(const Table& table, const QString& name) {
    for (const Column& column : table.columns)
        if (name == QLatin1String(column.name)) return &column;
    return nullptr;
}

QJsonValue toJson(const Column& column, const QVariant& value) {
    // Tested before the type, since a null boolean would otherwise read as false and a null text
    // as "".
    if (value.isNull()) return QJsonValue::Null;
    switch (column.type) {
    case ColumnType::Boolean:
        return value.toLongLong() != 0;
    case ColumnType::Integer:
        return value.toLongLong();
    case ColumnType::Text:
        break;
    }
    return value.toString();
}

class Rest {
public:
    // Keeps only a reference to the context, so the object must not outlive the call that made it.
    explicit Rest(const ServiceContext& ctx)
        : m_ctx(ctx) {}

    HttpResponse handle() {
        // Drops the leading slash: "/profiles" becomes "profiles". The table is looked up before
        // the token is checked, so an unknown table gives 404 even with an expired token.
        const QString name = m_ctx.subpath.mid(1);
        const auto& all = tables();
        const auto table = std::find_if(all.begin(), all.end(),
                                        [&](const Table& t) { return name == QLatin1String(t.name); });
        if (table == all.end())
            return pgError(
                404, QStringLiteral("PGRST205"),
                QStringLiteral("Could not find the table 'public.%1' in the schema cache").arg(name));
        m_table = &*table;

        const Caller caller = m_ctx.state.identify(m_ctx.request.header("authorization"));
        if (caller.kind == Caller::Kind::Expired)
            return pgError(401, QStringLiteral("PGRST303"), QStringLiteral("JWT expired"));
        if (caller.kind == Caller::Kind::Malformed)
            return pgError(401, QStringLiteral("PGRST301"), QStringLiteral("JWT could not be decoded"));
        // Without a user m_uid stays empty, which the methods below treat as an anonymous caller
        // who owns no rows.
        if (caller.user) m_uid = caller.user->id;

        const QByteArray& method = m_ctx.request.method;
        // HEAD runs the same query as GET; the body is left out later, when the response is
        // serialized.
        if (method == "GET" || method == "HEAD") return select();
        if (method == "PATCH") return update();
        if (method == "POST") return insert();
        return pgError(405, QStringLiteral("PGRST117"),
                       QStringLiteral("Unsupported HTTP method: %1").arg(QString::fromLatin1(method)));
    }

private:
    bool returnRepresentation() const {
        return m_ctx.request.header("prefer").value_or(QByteArray()).contains("return=representation");
    }

    // Turns the query's filters into SQL conditions on whitelisted columns with bound values.
    std::optional<HttpResponse> filters(QStringList& where, QVariantList& params) const {
        for (const auto& [key, raw] : m_ctx.request.query.queryItems(QUrl::FullyDecoded)) {
            // These keys are request parameters, not columns; without this test they would be
            // refused as unknown columns.
            if (key == QLatin1String("select") || key == QLatin1String("order") ||
                key == QLatin1String("limit") || key == QLatin1String("offset") ||
                key == QLatin1String("apikey"))
                continue;
            const Column* column = findColumn(*m_table, key);
            if (!column)
                return pgError(
                    400, QStringLiteral("42703"),
                    QStringLiteral("column %1.%2 does not exist").arg(QLatin1String(m_table->name), key));
            if (!raw.startsWith(QLatin1String("eq.")))
                return pgError(400, QStringLiteral("PGRST100"),
                               QStringLiteral("\"failed to parse filter (%1)\" (line 1, column %2)")
                                   .arg(raw)
                                   .arg(raw.size() + 1),
                               QStringLiteral("unexpected operator; only eq. is supported here"));
            const QString value = raw.mid(3);
            // The value is added first, so params.size() is its own 1-based placeholder number.
            // For a signed-in caller threat_protection_enabled=eq.true on profiles gives
            // "threat_protection_enabled = ?1" bound to 1, and the owner condition then becomes
            // "id = ?2".
            params << (column->type == ColumnType::Boolean ? QVariant(value == QLatin1String("true") ? 1 : 0)
                                                           : QVariant(value));
            where << QStringLiteral("%1 = ?%2").arg(QLatin1String(column->name)).arg(params.size());
        }
        // Row ownership: only the caller's own rows exist for them.
        params << (m_uid.isEmpty() ? QVariant() : QVariant(m_uid));
        where << QStringLiteral("%1 = ?%2").arg(QLatin1String(m_table->owner)).arg(params.size());
        return std::nullopt;
    }

    // Expects names that selection() has accepted, because the result of findColumn() is used
    // without a check, and conditions from filters(), which carry the row ownership.
    HttpResponse rows(const QStringList& selected, QStringList where, QVariantList params, int status) const {
        QStringList quoted;
        for (const QString& name : selected)
            quoted << QLatin1String(findColumn(*m_table, name)->name);
        const auto found = m_ctx.db.query(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                .arg(quoted.join(u','), QLatin1String(m_table->name), where.join(QLatin1String(" AND "))),
            params);
        QJsonArray array;
        for (const auto& row : found) {
            QJsonObject object;
            for (const QString& name : selected)
                object.insert(name, toJson(*findColumn(*m_table, name), row.value(name)));
            array.append(object);
        }
        return HttpResponse::json(status, array);
    }

    std::optional<HttpResponse> selection(QStringList& selected) const {
        const QString select =
            m_ctx.request.query.queryItemValue(QStringLiteral("select"), QUrl::FullyDecoded);
        // Empty parts are skipped, so "select=," asks for all columns just as a missing select
        // does, while an unknown name refuses the whole request.
        for (const QString& part : select.split(u',', Qt::SkipEmptyParts)) {
            const QString name = part.trimmed();
            if (name == QLatin1String("*")) {
                for (const Column& column : m_table->columns)
                    selected << QLatin1String(column.name);
            } else if (findColumn(*m_table, name)) {
                selected << name;
            } else {
                return pgError(
                    400, QStringLiteral("42703"),
                    QStringLiteral("column %1.%2 does not exist").arg(QLatin1String(m_table->name), name));
            }
        }
        if (selected.isEmpty())
            for (const Column& column : m_table->columns)
                selected << QLatin1String(column.name);
        return std::nullopt;
    }

    HttpResponse select() const {
        QStringList selected, where;
        QVariantList params;
        // The query is checked before ownerReads, so an unknown column gives 400 even on a table
        // whose rows are not shown.
        if (auto bad = selection(selected)) return *bad;
        if (auto bad = filters(where, params)) return *bad;
        // Hidden rows look like no rows: client_errors answers 200 with an empty array, not an
        // error.
        if (!m_table->ownerReads) return HttpResponse::json(200, QJsonArray{});
        return rows(selected, where, params, 200);
    }

    // Returns the parsed object or array. On bad JSON it returns nothing and fills refusal, which
    // holds a usable reply only in that case.
    std::optional<QJsonValue> parseBody(HttpResponse& refusal) const {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(m_ctx.request.body, &error);
        if (error.error != QJsonParseError::NoError || document.isNull()) {
            refusal = pgError(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"));
            return std::nullopt;
        }
        return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    }

    // Validates one row of values for writing; fills columns and values.
    std::optional<HttpResponse> rowValues(const QJsonObject& row, QStringList& names,
                                          QVariantList& values) const {
        for (auto it = row.begin(); it != row.end(); ++it) {
            const Column* column = findColumn(*m_table, it.key());
            // An unknown column and a read-only one get the same answer. This is what keeps
            // clients from setting created_at or updated_at, which the server fills in itself.
            if (!column || !column->writable)
                return pgError(400, QStringLiteral("PGRST204"),
                               QStringLiteral("Could not find the '%1' column of '%2' in the schema cache")
                                   .arg(it.key(), QLatin1String(m_table->name)));
            const QJsonValue value = it.value();
            QVariant bound;
            if (value.isNull()) {
                bound = QVariant();
            } else if (column->type == ColumnType::Boolean) {
                // Nothing is converted to boolean: 1 and "true" are refused. To quote any JSON
                // value in the message it is wrapped in an array and the brackets are cut off, so
                // 5 becomes [5] and then 5 again.
                if (!value.isBool())
                    return pgError(
                        400, QStringLiteral("22P02"),
                        QStringLiteral("invalid input syntax for type boolean: \"%1\"")
                            .arg(QString::fromUtf8(
                                     QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))
                                     .mid(1)
                                     .chopped(1)));
                bound = value.toBool() ? 1 : 0;
            } else if (value.isString()) {
                bound = value.toString();
            } else if (value.isObject() || value.isArray()) {
                // An object or array sent for a text column is stored as its compact JSON text.
                bound = QString::fromUtf8(
                    value.isObject() ? QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)
                                     : QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
            } else {
                // What remains is a number, or a boolean sent for a text column, and it is stored
                // as text: 5 becomes "5". The only integer column is not writable, so it needs no
                // case here.
                bound = value.toVariant().toString();
            }
            names << QLatin1String(column->name);
            values << bound;
        }
        return std::nullopt;
    }

    HttpResponse rlsRefusal() const {
        // 401 tells an anonymous caller to sign in; 403 tells a known one that the row is not
        // theirs to write.
        return pgError(m_uid.isEmpty() ? 401 : 403, QStringLiteral("42501"),
                       QStringLiteral("new row violates row-level security policy for table \"%1\"")
                           .arg(QLatin1String(m_table->name)));
    }

    HttpResponse update() const {
        HttpResponse refusal;
        const auto body = parseBody(refusal);
        if (!body) return refusal;
        // An array is valid for insert() but not here, where one set of values applies to all
        // matching rows.
        if (!body->isObject())
            return pgError(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"));
        QStringList names, where;
        QVariantList values, params;
        if (auto bad = rowValues(body->toObject(), names, values)) return *bad;
        if (auto bad = filters(where, params)) return *bad;
        // When one of these fails no statement runs, yet the reply is the same as for an update
        // that matched no row.
        if (m_table->ownerUpdates && !names.isEmpty() && !m_uid.isEmpty()) {
            QStringList sets;
            // The filter values keep their places at the front, because where already refers to
            // them by number; new values follow. Setting threat_protection_enabled without a
            // filter gives "id = ?1", "threat_protection_enabled = ?2" and "updated_at = ?3".
            QVariantList all = params;
            for (int i = 0; i < names.size(); ++i) {
                all << values.at(i);
                sets << QStringLiteral("%1 = ?%2").arg(names.at(i)).arg(all.size());
            }
            // Clients cannot write this column, so it cannot appear twice in the SET list.
            if (findColumn(*m_table, QStringLiteral("updated_at"))) {
                all << nowRfc3339();
                sets << QStringLiteral("updated_at = ?%1").arg(all.size());
            }
            m_ctx.db.exec(
                QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                    .arg(QLatin1String(m_table->name), sets.join(u','), where.join(QLatin1String(" AND "))),
                all);
        }
        if (returnRepresentation() && m_table->ownerReads) {
            QStringList selected;
            if (auto bad = selection(selected)) return *bad;
            return rows(selected, where, params, 200);
        }
        HttpResponse done;
        done.status = 204;
        return done;
    }

    HttpResponse insert() const {
        HttpResponse refusal;
        const auto body = parseBody(refusal);
        if (!body) return refusal;
        // A single object is treated as a list of one. An empty array passes the loop, inserts
        // nothing and gets 201.
        QJsonArray list = body->isArray() ? body->toArray() : QJsonArray{*body};
        // All rows are checked before the first is written, so one bad row refuses the whole
        // request with the database untouched.
        std::vector<std::pair<QStringList, QVariantList>> prepared;
        for (const QJsonValue& row : list) {
            if (!row.isObject())
                return pgError(400, QStringLiteral("PGRST102"), QStringLiteral("All object keys must match"));
            QStringList names;
            QVariantList values;
            if (auto bad = rowValues(row.toObject(), names, values)) return *bad;
            // Only the caller's own id, or none, may stand in the owner column.
            const qsizetype owner = names.indexOf(QLatin1String(m_table->owner));
            const QVariant ownerValue = owner >= 0 ? values.at(owner) : QVariant();
            // A table keyed by the user's own id, here profiles, takes no inserts from clients.
            // Elsewhere a missing or null owner is accepted, which lets anonymous callers report
            // errors.
            if (QLatin1String(m_table->owner) == QLatin1String("id") ||
                (!ownerValue.isNull() && ownerValue.toString() != m_uid))
                return rlsRefusal();
            prepared.emplace_back(names, values);
        }
        QJsonArray inserted;
        m_ctx.db.transaction([&] {
            for (auto& [names, values] : prepared) {
                // created_at is not writable, so rowValues() has refused any row that names it and
                // the column cannot be listed twice.
                names << QStringLiteral("created_at");
                values << nowRfc3339();
                QStringList marks;
                // Numbering starts at 1 and follows the order of names, which rowValues() fills in
                // step with values.
                for (int i = 1; i <= values.size(); ++i)
                    marks << QStringLiteral("?%1").arg(i);
                m_ctx.db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(QLatin1String(m_table->name), names.join(u','), marks.join(u',')),
                              values);
            }
        });
        HttpResponse done;
        done.status = 201;
        // Nothing is added to inserted, so this reply has an empty array as its body; without the
        // preference the body is empty.
        if (returnRepresentation()) {
            // Reading client error rows back is not allowed, as on the hosted service.
            done = HttpResponse::json(201, inserted);
        }
        return done;
    }

    const ServiceContext& m_ctx;
    const Table* m_table = nullptr;
    QString m_uid;
};

} // namespace

HttpResponse restService(const ServiceContext& ctx) {
    return Rest(ctx).handle();
}

} // namespace devserver
