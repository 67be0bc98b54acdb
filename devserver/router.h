#pragma once
// Sends each request to its service after the gateway's key check.
#include "http_message.h"

namespace devserver {

class Database;
class ServerState;
struct DevServerConfig;

class Router {
public:
    Router(const DevServerConfig& config, Database& db, ServerState& state);
    HttpResponse handle(const HttpRequest& request);

private:
    const DevServerConfig& m_config;
    Database& m_db;
    ServerState& m_state;
};

} // namespace devserver
