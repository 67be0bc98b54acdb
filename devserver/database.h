#pragma once
// SQLite with bound parameters only: values never become part of the SQL text.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

struct sqlite3;

namespace devserver {

class Database {
public:
    explicit Database(const QString& path); // throws DevServerError
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs one statement; params bind to ?1, ?2, ... (null, bool, integer, real, text, bytes).
    void exec(const QString& sql, const QVariantList& params = {});
    std::vector<QVariantMap> query(const QString& sql, const QVariantList& params = {});
    std::optional<QVariantMap> queryOne(const QString& sql, const QVariantList& params = {});
    // Runs several statements without parameters (schema set-up).
    void script(const QString& sql);
    // Runs work inside one transaction; an exception rolls it back and passes on.
    void transaction(const std::function<void()>& work);

    qint64 lastInsertId() const;
    int changes() const;

private:
    sqlite3* m_db = nullptr;
};

} // namespace devserver
