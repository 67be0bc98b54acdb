// The dark web monitor's functions, backed by the development data sets in data/.
#include "database.h"
#include "dev_server.h"
#include "function_registry.h"
#include "server_state.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace devserver {

namespace {

// Counts all addresses of one account, including its own that the first use adds.
constexpr int maxAssets = 20;

struct DataSets {
    QString attribution;
    QJsonArray breaches;
    // Both parts of the key must be upper-case hex in the data file, because lookups upper-case
    // what the client sends and the loader stores the text as it stands.
    QHash<QString, QHash<QString, qint64>> leaked; // prefix -> suffix -> count
};

// Loads both sets from the resources built into the program on the first call, then returns the
// same object. If loading throws, the static stays unset and the next call tries again.
const DataSets& dataSets() {
    static const DataSets sets = [] {
        DataSets loaded;
        QFile breaches(QStringLiteral(":/devserver/data/breaches.json"));
        if (!breaches.open(QIODevice::ReadOnly))
            throw DevServerError("the breach data set is missing from the program");
        const QJsonObject root = QJsonDocument::fromJson(breaches.readAll()).object();
        loaded.attribution = root.value(QStringLiteral("attribution")).toString();
        loaded.breaches = root.value(QStringLiteral("breaches")).toArray();
        QFile passwords(QStringLiteral(":/devserver/data/leaked_passwords.txt"));
        if (!passwords.open(QIODevice::ReadOnly | QIODevice::Text))
            throw DevServerError("the leaked-password data set is missing from the program");
        while (!passwords.atEnd()) {
            const QString line = QString::fromLatin1(passwords.readLine()).trimmed();
            const qsizetype space = line.indexOf(u' ');
            const qsizetype colon = line.lastIndexOf(u':');
            // A usable line is five characters, a space, the rest of the hash, a colon and the
            // count. In "ABCDE 123:7" the space is at 5 and the colon at 9, so mid(6, 3) gives 123
            // and the count is 7. Lines of another shape, blank ones included, are skipped.
            if (space == 5 && colon > space)
                loaded.leaked[line.left(5)][line.mid(6, colon - 6)] = line.mid(colon + 1).toLongLong();
        }
        return loaded;
    }();
    return sets;
}

// Runs at every start, hence IF NOT EXISTS. The two UNIQUE rules carry the logic below: INSERT OR
// IGNORE relies on them to keep one row per address of an account and one hit per breach of an
// address.
const char* schema = R"sql(
CREATE TABLE IF NOT EXISTS dwm_monitors (
  user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  enabled INTEGER NOT NULL DEFAULT 1,
  email_alerts_enabled INTEGER NOT NULL DEFAULT 1);
CREATE TABLE IF NOT EXISTS dwm_assets (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  kind TEXT NOT NULL,
  value TEXT NOT NULL,
  label TEXT,
  last_scanned_at TEXT,
  status TEXT,
  UNIQUE (user_id, kind, value));
CREATE TABLE IF NOT EXISTS dwm_hits (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  asset_id INTEGER NOT NULL REFERENCES dwm_assets(id) ON DELETE CASCADE,
  breach_name TEXT NOT NULL,
  seen_by_user_at TEXT,
  UNIQUE (asset_id, breach_name));
)sql";

void createSchema(const SeedContext& ctx) {
    ctx.db.script(QString::fromLatin1(schema));
    // The result isn't needed here. The call loads the data at startup, so a missing data set
    // stops the seed step instead of failing a client's first request.
    dataSets();
}

// A monitor that exists is never set up again, so its first use watches nothing (as for an account
// that switched it off elsewhere); adding an address later still works.
void switchMonitorsOff(const SeedContext& ctx) {
    for (const QString& email : ctx.config.monitorOff) {
        // Works only for accounts already in the users table, so they have to be created before
        // this step.
        const auto user = ctx.db.queryOne(QStringLiteral("SELECT id FROM users WHERE email = ?1"), {email});
        if (!user)
            throw DevServerError("--monitor-off: there is no account " + email.toStdString() +
                                 " (add it with --user)");
        // OR IGNORE leaves an existing monitor as it is: starting again with the same option
        // doesn't switch off a monitor that is already in use. For a new row the alerts column
        // takes its default of 1.
        ctx.db.exec(QStringLiteral("INSERT OR IGNORE INTO dwm_monitors (user_id, enabled) VALUES (?1, 0)"),
                    {user->value(QStringLiteral("id")).toString()});
    }
}

// Exact, case-sensitive match. Nothing is returned for a hit stored earlier whose breach is no
// longer in the data set.
std::optional<QJsonObject> breachNamed(const QString& name) {
    for (const QJsonValue& breach : dataSets().breaches)
        if (breach.toObject().value(QStringLiteral("name")).toString() == name) return breach.toObject();
    return std::nullopt;
}

bool breachContains(const QJsonObject& breach, const QString& email) {
    const QString domain = email.mid(email.indexOf(u'@') + 1);
    for (const QJsonValue& listed : breach.value(QStringLiteral("emails")).toArray())
        if (listed.toString().compare(email, Qt::CaseInsensitive) == 0) return true;
    for (const QJsonValue& listed : breach.value(QStringLiteral("domains")).toArray())
        if (listed.toString().compare(domain, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Matches one asset against the breach set and records its hits and status.
void scanAsset(Database& db, qint64 assetId, const QString& email) {
    // Counts matching breaches, not inserted rows. On a repeated scan the inserts are ignored, and
    // counting those would turn a leaked address clean.
    int found = 0;
    for (const QJsonValue& value : dataSets().breaches) {
        const QJsonObject breach = value.toObject();
        if (!breachContains(breach, email)) continue;
        ++found;
        // A hit that is already stored is left alone, so scanning again doesn't clear its
        // seen_by_user_at and make it unread.
        db.exec(QStringLiteral("INSERT OR IGNORE INTO dwm_hits (asset_id, breach_name) VALUES (?1, ?2)"),
                {assetId, breach.value(QStringLiteral("name")).toString()});
    }
    // Values bind by number, not by place in the text, so ?1 is the asset id although it comes
    // last.
    db.exec(QStringLiteral("UPDATE dwm_assets SET status = ?2, last_scanned_at = ?3 WHERE id = ?1"),
            {assetId, found ? QStringLiteral("leaked") : QStringLiteral("clean"), nowRfc3339()});
}

// Safe to repeat: a known address keeps its row and id and is only scanned again. Callers must
// pass the address in lower case, because the UNIQUE rule compares it as written.
qint64 addAsset(Database& db, const QString& userId, const QString& email) {
    db.exec(
        QStringLiteral("INSERT OR IGNORE INTO dwm_assets (user_id, kind, value) VALUES (?1, 'email', ?2)"),
        {userId, email});
    // The id is looked up because an ignored insert creates no row to take it from. After the
    // insert the row exists either way, so it is read without a check.
    const auto row = db.queryOne(
        QStringLiteral("SELECT id FROM dwm_assets WHERE user_id = ?1 AND kind = 'email' AND value = ?2"),
        {userId, email});
    const qint64 id = row->value(QStringLiteral("id")).toLongLong();
    scanAsset(db, id, email);
    return id;
}

// The first use of the monitor watches the account's own address.
void ensureMonitor(Database& db, const AuthUser& user) {
    // The monitor row is the only sign that setup has happened. An account with a row gets nothing
    // added, even if it watches no address.
    if (db.queryOne(QStringLiteral("SELECT user_id FROM dwm_monitors WHERE user_id = ?1"), {user.id})) return;
    db.exec(QStringLiteral("INSERT INTO dwm_monitors (user_id) VALUES (?1)"), {user.id});
    if (!user.email.isEmpty()) addAsset(db, user.id, user.email.toLower());
}

// Keeps an SQL NULL as JSON null; toString() alone would turn it into an empty string.
QJsonValue nullable(const QVariant& value) {
    return value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(value.toString());
}

FunctionReply notSignedIn() {
    return FunctionReply::error(401, QStringLiteral("not_authenticated"));
}

// Returns the whole monitor in one reply: settings, addresses, hits and totals. It also sets the
// monitor up on first use, so a plain list call can write to the database.
FunctionReply dwmList(const FunctionContext& ctx) {
    if (!ctx.user) return notSignedIn();
    // A missing "ack" is fine, but null or a number is refused. The body is tested on its own as
    // well, because object() turns a missing or non-object body into {}, which would otherwise
    // pass.
    const QJsonValue ack = ctx.object().value(QStringLiteral("ack"));
    if (!ctx.json || !ctx.json->isObject() || (!ack.isUndefined() && !ack.isBool()))
        return FunctionReply::error(400, QStringLiteral("invalid_request"));
    Database& db = ctx.db;
    // Must come before the monitor row is read: the reply uses that row without checking that it
    // exists. It also comes before the acknowledgement, so hits found by a first scan are marked
    // too.
    ensureMonitor(db, *ctx.user);
    // "ack": true marks every hit as seen.
    if (ack.toBool())
        db.exec(QStringLiteral(
                    "UPDATE dwm_hits SET seen_by_user_at = ?2 WHERE seen_by_user_at IS NULL AND asset_id IN "
                    "(SELECT id FROM dwm_assets WHERE user_id = ?1)"),
                {ctx.user->id, nowRfc3339()});
    const auto monitor =
        db.queryOne(QStringLiteral("SELECT * FROM dwm_monitors WHERE user_id = ?1"), {ctx.user->id});
    QJsonArray assets;
    QString lastScan;
    for (const auto& row : db.query(QStringLiteral("SELECT * FROM dwm_assets WHERE user_id = ?1 ORDER BY id"),
                                    {ctx.user->id})) {
        // The times are compared as text, which works because they all come from nowRfc3339 and
        // such stamps sort by time when written in one form. An address without a scan gives an
        // empty string, which sorts below any time.
        lastScan = qMax(lastScan, row.value(QStringLiteral("last_scanned_at")).toString());
        assets.append(QJsonObject{
            {QStringLiteral("id"), row.value(QStringLiteral("id")).toLongLong()},
            {QStringLiteral("kind"), row.value(QStringLiteral("kind")).toString()},
            {QStringLiteral("value"), row.value(QStringLiteral("value")).toString()},
            {QStringLiteral("label"), nullable(row.value(QStringLiteral("label")))},
            {QStringLiteral("last_scanned_at"), nullable(row.value(QStringLiteral("last_scanned_at")))},
            {QStringLiteral("status"), nullable(row.value(QStringLiteral("status")))}});
    }
    QJsonArray hits;
    // Counted from rows read after the acknowledgement, so a call with "ack": true reports 0
    // unread and shows the hits with their new seen time.
    int unread = 0;
    for (const auto& row :
         db.query(QStringLiteral("SELECT h.* FROM dwm_hits h JOIN dwm_assets a ON a.id = h.asset_id "
                                 "WHERE a.user_id = ?1 ORDER BY h.id"),
                  {ctx.user->id})) {
        // If the data set no longer has the breach, the empty object gives undefined values.
        // QJsonObject leaves those keys out, so the hit keeps its name and ids but has no title or
        // description, and is_sensitive becomes false.
        const QJsonObject breach =
            breachNamed(row.value(QStringLiteral("breach_name")).toString()).value_or(QJsonObject{});
        if (row.value(QStringLiteral("seen_by_user_at")).isNull()) ++unread;
        hits.append(QJsonObject{
            {QStringLiteral("id"), row.value(QStringLiteral("id")).toLongLong()},
            {QStringLiteral("asset_id"), row.value(QStringLiteral("asset_id")).toLongLong()},
            {QStringLiteral("breach_name"), row.value(QStringLiteral("breach_name")).toString()},
            {QStringLiteral("breach_title"), breach.value(QStringLiteral("title"))},
            {QStringLiteral("breach_date"), breach.value(QStringLiteral("date"))},
            {QStringLiteral("data_classes"), breach.value(QStringLiteral("data_classes"))},
            {QStringLiteral("pwn_count"), breach.value(QStringLiteral("pwn_count"))},
            {QStringLiteral("description"), breach.value(QStringLiteral("description"))},
            {QStringLiteral("is_sensitive"), breach.value(QStringLiteral("is_sensitive")).toBool()},
            {QStringLiteral("seen_by_user_at"), nullable(row.value(QStringLiteral("seen_by_user_at")))}});
    }
    // Null means nothing is watched, which is not the same as clean. Seen hits still count: with
    // two hits, both seen, the status is leaked and unread_hits is 0.
    const QJsonValue status =
        assets.isEmpty() ? QJsonValue(QJsonValue::Null)
                         : QJsonValue(hits.isEmpty() ? QStringLiteral("clean") : QStringLiteral("leaked"));
    return FunctionReply::json(
        200, QJsonObject{{QStringLiteral("enabled"), monitor->value(QStringLiteral("enabled")).toInt() != 0},
                         {QStringLiteral("email_alerts_enabled"),
                          monitor->value(QStringLiteral("email_alerts_enabled")).toInt() != 0},
                         {QStringLiteral("last_scan_at"),
                          lastScan.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(lastScan)},
                         {QStringLiteral("overall_status"), status},
                         {QStringLiteral("total_hits"), hits.size()},
                         {QStringLiteral("unread_hits"), unread},
                         {QStringLiteral("assets"), assets},
                         {QStringLiteral("hits"), hits},
                         {QStringLiteral("attribution"), dataSets().attribution}});
}

// The request is checked in full before the first write, so a refused kind or address doesn't set
// up the monitor.
FunctionReply dwmAddAsset(const FunctionContext& ctx) {
    if (!ctx.user) return notSignedIn();
    const QJsonObject body = ctx.object();
    if (body.value(QStringLiteral("kind")).toString() != QLatin1String("email"))
        return FunctionReply::error(400, QStringLiteral("unsupported_kind"));
    static const QRegularExpression plausible(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    const QJsonValue emailValue = body.value(QStringLiteral("email"));
    const QString email = emailValue.toString().trimmed().toLower();
    if (!emailValue.isString() || email.size() > 254 || !plausible.match(email).hasMatch())
        return FunctionReply::error(400, QStringLiteral("invalid_email"));
    Database& db = ctx.db;
    // Runs before the lookups below so that the account's own address is already in the table: it
    // counts toward the limit, and adding it by hand finds it known.
    ensureMonitor(db, *ctx.user);
    const bool known =
        db.queryOne(QStringLiteral(
                        "SELECT id FROM dwm_assets WHERE user_id = ?1 AND kind = 'email' AND value = ?2"),
                    {ctx.user->id, email})
            .has_value();
    const auto count = db.queryOne(QStringLiteral("SELECT COUNT(*) AS n FROM dwm_assets WHERE user_id = ?1"),
                                   {ctx.user->id});
    // With 19 addresses a new one is accepted and becomes the 20th; with 20 it is refused. A known
    // address is let through even then, since it adds no row and only gets a new scan.
    if (!known && count->value(QStringLiteral("n")).toInt() >= maxAssets)
        return FunctionReply::error(400, QStringLiteral("asset_limit_reached"));
    const qint64 id = addAsset(db, ctx.user->id, email);
    // addAsset has just scanned the address, so the status read back is the fresh result.
    const auto row = db.queryOne(QStringLiteral("SELECT status FROM dwm_assets WHERE id = ?1"), {id});
    return FunctionReply::json(
        200, QJsonObject{{QStringLiteral("id"), id},
                         {QStringLiteral("kind"), QStringLiteral("email")},
                         {QStringLiteral("value"), email},
                         {QStringLiteral("status"), row->value(QStringLiteral("status")).toString()}});
}

// Takes a hash of 40 hex digits in two parts, the first 5 and the other 35, and answers with how
// often it appears in the leaked set. The password itself is not part of the request.
FunctionReply dwmCheckPassword(const FunctionContext& ctx) {
    if (!ctx.user) return notSignedIn();
    static const QRegularExpression prefixForm(QStringLiteral("^[0-9A-Fa-f]{5}$"));
    static const QRegularExpression suffixForm(QStringLiteral("^[0-9A-Fa-f]{35}$"));
    const QJsonObject body = ctx.object();
    const QJsonValue prefix = body.value(QStringLiteral("prefix"));
    const QJsonValue suffix = body.value(QStringLiteral("suffix"));
    if (!prefix.isString() || !suffix.isString() || !prefixForm.match(prefix.toString()).hasMatch() ||
        !suffixForm.match(suffix.toString()).hasMatch())
        return FunctionReply::error(400, QStringLiteral("invalid_hash"));
    // An unknown prefix gives an empty inner table and an unknown suffix gives 0, so both read as
    // not leaked. value() is used because it doesn't add entries to the shared data.
    const qint64 count =
        dataSets().leaked.value(prefix.toString().toUpper()).value(suffix.toString().toUpper(), 0);
    return FunctionReply::json(
        200, QJsonObject{{QStringLiteral("count"), count}, {QStringLiteral("leaked"), count > 0}});
}

} // namespace

// Statics in one source file are set up from top to bottom, so createSchema enters the seed list
// ahead of switchMonitorsOff. Keep this order: the second step inserts into a table that the first
// one creates.
DEVSERVER_SEED(createSchema);
DEVSERVER_SEED(switchMonitorsOff);
DEVSERVER_FUNCTION("dwm-list", dwmList);
DEVSERVER_FUNCTION("dwm-add-asset", dwmAddAsset);
DEVSERVER_FUNCTION("dwm-check-password", dwmCheckPassword);

} // namespace devserver
