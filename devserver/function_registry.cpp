/*
 * Builds the replies that server functions return and keeps the lists of functions, routes and
 * seed steps. The macros in the header fill those lists while statics are set up, before main
 * runs; later the request code looks handlers up by name, or by method and path. Lookups walk a
 * vector from the front, so if a name is registered twice the first one wins.
 */
#include "function_registry.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace devserver {

FunctionReply FunctionReply::json(int status, const QJsonValue& value) {
    FunctionReply reply;
    reply.status = status;
    if (value.isObject())
        reply.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        reply.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else {
        // A scalar: wrap, serialise, unwrap, so strings and numbers get JSON's own escaping.
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // Cuts off the array's brackets: 42 is written as "[42]", and the two characters from
        // index 1 give 42.
        reply.body = wrapped.mid(1, wrapped.size() - 2);
    }
    return reply;
}

FunctionReply FunctionReply::error(int status, const QString& code) {
    return json(status, QJsonObject{{QStringLiteral("error"), code}});
}

FunctionReply FunctionReply::bytes(int status, QByteArray body, QByteArray contentType) {
    FunctionReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    return reply;
}

FunctionReply FunctionReply::text(int status, const QString& body) {
    return bytes(status, body.toUtf8(), "text/plain; charset=utf-8");
}

// Created on first use, so registrations from other source files work whatever order their statics
// are set up in.
FunctionRegistry& FunctionRegistry::instance() {
    static FunctionRegistry registry;
    return registry;
}

// The result is always true. It exists so that a macro can run the call as the initialiser of a
// static bool.
bool FunctionRegistry::addFunction(const QString& name, FunctionHandler handler) {
    m_functions.emplace_back(name, std::move(handler));
    return true;
}

bool FunctionRegistry::addRoute(const QString& method, const QString& path, FunctionHandler handler) {
    // Stored as "GET /version.json". route() builds its key the same way, so the method's case
    // doesn't matter but the path must match exactly.
    m_routes.emplace_back(method.toUpper() + u' ' + path, std::move(handler));
    return true;
}

bool FunctionRegistry::addSeed(SeedHandler handler) {
    m_seeds.push_back(std::move(handler));
    return true;
}

// The pointer leads into the vector, so it is valid only until another function is added.
const FunctionHandler* FunctionRegistry::function(const QString& name) const {
    for (const auto& [key, handler] : m_functions)
        if (key == name) return &handler;
    return nullptr;
}

const FunctionHandler* FunctionRegistry::route(const QString& method, const QString& path) const {
    const QString key = method.toUpper() + u' ' + path;
    for (const auto& [routeKey, handler] : m_routes)
        if (routeKey == key) return &handler;
    return nullptr;
}

} // namespace devserver
