#pragma once
// Server functions, extra routes and seed steps register themselves from their own files:
//
//   static FunctionReply scanUrl(const FunctionContext& ctx) { ... }
//   DEVSERVER_FUNCTION("scan-url", scanUrl);
//   DEVSERVER_SEED(seedMalwareDb);              // void(const SeedContext&), runs at every start
//   DEVSERVER_ROUTE("GET", "/version.json", fn); // FunctionReply(const FunctionContext&)
#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrlQuery>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace devserver {

class Database;
struct DevServerConfig;

struct AuthUser {
    QString id;
    QString email;
    QString sessionId;
};

struct FunctionContext {
    QString name;   // function name, or the route's path
    QString method; // "POST", "GET", ...
    QUrlQuery query;
    QByteArray rawBody;
    std::optional<QJsonValue> json; // the body parsed as JSON; none when empty or malformed
    std::optional<AuthUser> user;   // none for the public client key
    const DevServerConfig& config;
    QString dataDir;
    Database& db;

    // The body as an object; an empty object when it is not one.
    QJsonObject object() const { return json && json->isObject() ? json->toObject() : QJsonObject{}; }
};

struct FunctionReply {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    std::vector<std::pair<QByteArray, QByteArray>> headers;

    static FunctionReply json(int status, const QJsonValue& value);
    static FunctionReply error(int status, const QString& code); // {"error": code}
    static FunctionReply bytes(int status, QByteArray body,
                               QByteArray contentType = "application/octet-stream");
    static FunctionReply text(int status, const QString& body);
};

struct SeedContext {
    const DevServerConfig& config;
    QString dataDir;
    QString storageDir; // <data>/storage; public objects are <storageDir>/<bucket>/<path>
    Database& db;
    QString baseUrl; // the address clients reach the server at (seeds run once it listens)
};

using FunctionHandler = std::function<FunctionReply(const FunctionContext&)>;
using SeedHandler = std::function<void(const SeedContext&)>;

class FunctionRegistry {
public:
    static FunctionRegistry& instance();

    bool addFunction(const QString& name, FunctionHandler handler);
    bool addRoute(const QString& method, const QString& path, FunctionHandler handler);
    bool addSeed(SeedHandler handler);

    const FunctionHandler* function(const QString& name) const;
    const FunctionHandler* route(const QString& method, const QString& path) const;
    const std::vector<SeedHandler>& seeds() const { return m_seeds; }

private:
    std::vector<std::pair<QString, FunctionHandler>> m_functions;
    std::vector<std::pair<QString, FunctionHandler>> m_routes; // key "METHOD path"
    std::vector<SeedHandler> m_seeds;
};

} // namespace devserver

#define DEVSERVER_CONCAT_INNER(a, b) a##b
#define DEVSERVER_CONCAT(a, b) DEVSERVER_CONCAT_INNER(a, b)
#define DEVSERVER_FUNCTION(name, handler)                                                                    \
    static const bool DEVSERVER_CONCAT(devserverFunction_, __LINE__) =                                       \
        ::devserver::FunctionRegistry::instance().addFunction(QStringLiteral(name), handler)
#define DEVSERVER_ROUTE(method, path, handler)                                                               \
    static const bool DEVSERVER_CONCAT(devserverRoute_, __LINE__) =                                          \
        ::devserver::FunctionRegistry::instance().addRoute(QStringLiteral(method), QStringLiteral(path),     \
                                                           handler)
#define DEVSERVER_SEED(handler)                                                                              \
    static const bool DEVSERVER_CONCAT(devserverSeed_, __LINE__) =                                           \
        ::devserver::FunctionRegistry::instance().addSeed(handler)
