#pragma once
// Sends each request to its service after the gateway's key check.
#include "http_message.h"

#include <QFuture>

namespace devserver {

class Database;
class ServerState;
struct DevServerConfig;

class Router {
public:
    Router(const DevServerConfig& config, Database& db, ServerState& state);
    // Most replies are ready at once; a sign-in's finishes after its key derivation.
    QFuture<HttpResponse> handle(const HttpRequest& request);

private:
    const DevServerConfig& m_config;
    Database& m_db;
    ServerState& m_state;
};

} // namespace devserver
