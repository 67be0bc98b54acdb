#pragma once
// What each service of the local backend gets to answer one request.
#include "http_message.h"

#include <QFuture>
#include <QJsonObject>
#include <QString>

namespace devserver {

class Database;
class ServerState;
struct DevServerConfig;

struct ServiceContext {
    const HttpRequest& request;
    QString subpath; // the path below the service's prefix, starting with "/"
    const DevServerConfig& config;
    Database& db;
    ServerState& state;
};

QFuture<HttpResponse> authService(const ServiceContext& ctx); // a sign-in finishes later
HttpResponse restService(const ServiceContext& ctx);
HttpResponse functionsService(const ServiceContext& ctx);
HttpResponse storageService(const ServiceContext& ctx);
HttpResponse routeService(const ServiceContext& ctx); // registered extra routes; 404 when none

// The gateway's own refusal shape.
HttpResponse gatewayMessage(int status, const QString& message);

} // namespace devserver
