/*
 * Runs SQL on one SQLite connection and hands rows back as Qt variants. Calls with parameters
 * prepare a fresh statement, bind values by position, step it and finalize it on leaving scope,
 * even when an exception unwinds. Script text goes through sqlite3_exec instead, and transactions
 * are built from such scripts around a callback. A failed SQLite step turns into a DevServerError
 * with the connection's message.
 */
#include "database.h"

#include "dev_server.h"

#include <sqlite3.h>

namespace devserver {

namespace {

class Statement {
public:
    Statement(sqlite3* db, const QString& sql)
        : m_db(db) {
        const QByteArray text = sql.toUtf8();
        // Only the first statement in the text is compiled; anything after it is ignored. On
        // failure m_stmt stays null, so throwing before the destructor can run leaks nothing.
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK) fail();
    }
    ~Statement() { sqlite3_finalize(m_stmt); }

    void bind(const QVariantList& params) {
        for (int i = 0; i < params.size(); ++i) {
            const QVariant& value = params.at(i);
            // SQLite counts parameters from 1, so list item 0 binds to ?1. Too many values raise
            // an error; placeholders left without one read as NULL.
            const int index = i + 1;
            int rc = SQLITE_OK;
            if (value.isNull()) {
                rc = sqlite3_bind_null(m_stmt, index);
            } else if (value.typeId() == QMetaType::Bool) {
                rc = sqlite3_bind_int(m_stmt, index, value.toBool() ? 1 : 0);
            } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong ||
                       value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::ULongLong) {
                rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            } else if (value.typeId() == QMetaType::Double) {
                rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            } else if (value.typeId() == QMetaType::QByteArray) {
                // SQLITE_TRANSIENT makes SQLite copy the bytes, because this local buffer is gone
                // before step() runs.
                const QByteArray bytes = value.toByteArray();
                rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                         SQLITE_TRANSIENT);
            } else {
                const QByteArray text = value.toString().toUtf8();
                rc = sqlite3_bind_text64(m_stmt, index, text.constData(), sqlite3_uint64(text.size()),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
            }
            if (rc != SQLITE_OK) fail();
        }
    }

    bool step() {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) fail();
        return false;
    }

    // Valid only after step() returned true. Types follow the stored value, so a bool bound as 1
    // returns as qint64 1. Columns sharing a name collapse into one entry, the last winning.
    QVariantMap row() const {
        QVariantMap row;
        const int columns = sqlite3_column_count(m_stmt);
        for (int c = 0; c < columns; ++c) {
            const QString name = QString::fromUtf8(sqlite3_column_name(m_stmt, c));
            switch (sqlite3_column_type(m_stmt, c)) {
            case SQLITE_NULL:
                row.insert(name, QVariant());
                break;
            case SQLITE_INTEGER:
                row.insert(name, qint64(sqlite3_column_int64(m_stmt, c)));
                break;
            case SQLITE_FLOAT:
                row.insert(name, sqlite3_column_double(m_stmt, c));
                break;
            case SQLITE_BLOB:
                row.insert(name, QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, c)),
                                            sqlite3_column_bytes(m_stmt, c)));
                break;
            default:
                row.insert(name,
                           QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, c)),
                                             sqlite3_column_bytes(m_stmt, c)));
            }
        }
        return row;
    }

private:
    [[noreturn]] void fail() const { throw DevServerError(std::string("database: ") + sqlite3_errmsg(m_db)); }

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace

Database::Database(const QString& path) {
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle holding the message, so copy the text before
        // closing it.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        throw DevServerError("cannot open the database " + path.toStdString() + ": " + message);
    }
    // Wait up to 5000 ms for another connection's lock before reporting busy.
    sqlite3_busy_timeout(m_db, 5000);
    // Foreign key enforcement is a per-connection setting, so it must be switched on at each open.
    script(QStringLiteral("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL;"));
}

Database::~Database() {
    sqlite3_close(m_db);
}

void Database::exec(const QString& sql, const QVariantList& params) {
    Statement statement(m_db, sql);
    statement.bind(params);
    // Stepping to the end completes the statement; rows it returns are dropped.
    while (statement.step()) {
    }
}

std::vector<QVariantMap> Database::query(const QString& sql, const QVariantList& params) {
    Statement statement(m_db, sql);
    statement.bind(params);
    std::vector<QVariantMap> rows;
    while (statement.step())
        rows.push_back(statement.row());
    return rows;
}

std::optional<QVariantMap> Database::queryOne(const QString& sql, const QVariantList& params) {
    Statement statement(m_db, sql);
    statement.bind(params);
    // Steps once, so rows after the first are never read.
    if (!statement.step()) return std::nullopt;
    return statement.row();
}

void Database::script(const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // SQLite allocated this message: copy it, then free it with sqlite3_free.
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DevServerError("database: " + message);
    }
}

void Database::transaction(const std::function<void()>& work) {
    // IMMEDIATE takes the write lock up front, so waiting for another writer happens here and not
    // halfway through the work. Calls cannot nest: SQLite rejects a BEGIN inside an open
    // transaction.
    script(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        work();
    } catch (...) {
        script(QStringLiteral("ROLLBACK"));
        throw;
    }
    script(QStringLiteral("COMMIT"));
}

qint64 Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(m_db);
}

int Database::changes() const {
    // Counts rows of the latest INSERT, UPDATE or DELETE; other statements leave the number
    // unchanged, so read it right after the write.
    return sqlite3_changes(m_db);
}

} // namespace devserver
