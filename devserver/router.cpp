/*
 * Matches a request's path against a fixed table of prefixes, checks the API key where the table
 * asks for one, and hands the rest of the path to the service behind that prefix. A path under no
 * prefix goes to routeService whole and without a key check. Exceptions thrown at once and
 * failures carried by a future both end in internalError, so the client gets the same 500 reply
 * either way.
 */
#include "router.h"

#include "server_state.h"
#include "service.h"

#include <QDebug>
#include <QJsonObject>

namespace devserver {

namespace {

struct Mount {
    const char* prefix;
    QFuture<HttpResponse> (*service)(const ServiceContext&);
    bool needsKey;
};

// Lets a synchronous service fit Mount's function pointer. The service runs during the call
// itself, so its exceptions reach the catch block in Router::handle rather than onFailed.
template <HttpResponse (*service)(const ServiceContext&)>
QFuture<HttpResponse> atOnce(const ServiceContext& ctx) {
    return QtFuture::makeReadyFuture(service(ctx));
}

const Mount mounts[] = {
    {"/auth/v1", authService, true},
    {"/rest/v1", atOnce<restService>, true},
    {"/functions/v1", atOnce<functionsService>, true},
    {"/storage/v1/object/public", atOnce<storageService>, false},
};

// The failure's text goes to the log only; the client gets a fixed message.
HttpResponse internalError(const QByteArray& method, const QString& path, const std::exception& failure) {
    qWarning().noquote() << "devserver:" << method << path << "failed:" << failure.what();
    return gatewayMessage(500, QStringLiteral("An internal error occurred"));
}

} // namespace

HttpResponse gatewayMessage(int status, const QString& message) {
    return HttpResponse::json(status, QJsonObject{{QStringLiteral("message"), message}});
}

Router::Router(const DevServerConfig& config, Database& db, ServerState& state)
    : m_config(config)
    , m_db(db)
    , m_state(state) {}

QFuture<HttpResponse> Router::handle(const HttpRequest& request) {
    try {
        for (const Mount& mount : mounts) {
            const QLatin1String prefix(mount.prefix);
            // The slash keeps "/auth/v10" from matching "/auth/v1", while "/auth/v1/token" does
            // match.
            if (request.path != prefix && !request.path.startsWith(prefix + u'/')) continue;
            if (mount.needsKey) {
                const auto key = request.header("apikey");
                // The query is consulted only when the header is absent; an empty header counts as
                // no key.
                const QString given =
                    key ? QString::fromLatin1(*key) : request.query.queryItemValue(QStringLiteral("apikey"));
                if (given.isEmpty())
                    return QtFuture::makeReadyFuture(
                        gatewayMessage(401, QStringLiteral("No API key found in request")));
                if (given != m_state.anonKey())
                    return QtFuture::makeReadyFuture(gatewayMessage(401, QStringLiteral("Invalid API key")));
            }
            // "/rest/v1/profiles" becomes "/profiles", and a bare "/rest/v1" becomes "/".
            QString subpath = request.path.mid(prefix.size());
            if (subpath.isEmpty()) subpath = QStringLiteral("/");
            // A reply finished later may fail later; it is reported like one that fails at once.
            return mount.service({request, subpath, m_config, m_db, m_state})
                .onFailed([method = request.method, path = request.path](const std::exception& failure) {
                    return internalError(method, path, failure);
                });
        }
        return QtFuture::makeReadyFuture(routeService({request, request.path, m_config, m_db, m_state}));
    } catch (const std::exception& failure) {
        return QtFuture::makeReadyFuture(internalError(request.method, request.path, failure));
    }
}

} // namespace devserver
