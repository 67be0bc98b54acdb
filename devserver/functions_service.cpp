// Server functions under /functions/v1/<name> and the extra routes, both from the registry.
#include "database.h"
#include "dev_server.h"
#include "function_registry.h"
#include "server_state.h"
#include "service.h"

#include <QDebug>
#include <QJsonDocument>

namespace devserver {

namespace {

// An empty content type sets no such header, which lets a function reply without one.
HttpResponse toResponse(const FunctionReply& reply) {
    HttpResponse response;
    response.status = reply.status;
    response.body = reply.body;
    if (!reply.contentType.isEmpty()) response.setHeader("Content-Type", reply.contentType);
    for (const auto& [name, value] : reply.headers)
        response.setHeader(name, value);
    return response;
}

// Gathers what a function may read from the request. An empty or malformed body isn't an error
// here: json just stays empty and the function decides what to answer.
FunctionContext contextFor(const ServiceContext& ctx, const QString& name, std::optional<AuthUser> user) {
    std::optional<QJsonValue> json;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(ctx.request.body, &error);
    if (error.error == QJsonParseError::NoError && !document.isNull())
        json = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    // The values are matched to the struct's fields by position, so a field added or moved there
    // must be changed here too. The config and database are held by reference, so the context must
    // not outlive them.
    return FunctionContext{name,
                           QString::fromLatin1(ctx.request.method),
                           ctx.request.query,
                           ctx.request.body,
                           json,
                           std::move(user),
                           ctx.config,
                           ctx.config.dataDir,
                           ctx.db};
}

// Keeps an exception from one function from reaching the server code. The details go to the log,
// and the client sees only a 500 with internal_error.
HttpResponse run(const FunctionHandler& handler, const FunctionContext& context) {
    try {
        return toResponse(handler(context));
    } catch (const std::exception& failure) {
        qWarning().noquote() << "devserver: function" << context.name << "failed:" << failure.what();
        return toResponse(FunctionReply::error(500, QStringLiteral("internal_error")));
    }
}

} // namespace

HttpResponse functionsService(const ServiceContext& ctx) {
    // The subpath starts with a slash: "/dwm-list" becomes dwm-list, the form used at
    // registration.
    const QString name = ctx.subpath.mid(1);
    const FunctionHandler* handler = FunctionRegistry::instance().function(name);
    const Caller caller = ctx.state.identify(ctx.request.header("authorization"));
    // Credentials are judged before the missing handler is reported, so a caller without valid
    // ones gets 401 whether or not the function exists.
    if (caller.kind == Caller::Kind::Missing)
        return HttpResponse::json(
            401, QJsonObject{{QStringLiteral("code"), 401},
                             {QStringLiteral("message"), QStringLiteral("Missing authorization header")}});
    if (caller.kind == Caller::Kind::Malformed || caller.kind == Caller::Kind::Expired)
        return HttpResponse::json(401,
                                  QJsonObject{{QStringLiteral("code"), 401},
                                              {QStringLiteral("message"), QStringLiteral("Invalid JWT")}});
    if (!handler)
        return HttpResponse::json(404, QJsonObject{{QStringLiteral("code"), QStringLiteral("NOT_FOUND")},
                                                   {QStringLiteral("message"),
                                                    QStringLiteral("Requested function was not found")}});
    // A signed token whose session or account has ended reaches the function as nobody.
    std::optional<AuthUser> user = caller.kind == Caller::Kind::User ? caller.user : std::nullopt;
    return run(*handler, contextFor(ctx, name, std::move(user)));
}

// Extra routes look at no credentials and their handlers never get a user. The path keeps its
// leading slash, since routes are registered with it.
HttpResponse routeService(const ServiceContext& ctx) {
    const FunctionHandler* handler =
        FunctionRegistry::instance().route(QString::fromLatin1(ctx.request.method), ctx.subpath);
    // A HEAD request falls back to the GET handler if the path has no HEAD route of its own. The
    // context still says HEAD, so the handler can tell the two apart.
    if (!handler && ctx.request.method == "HEAD")
        handler = FunctionRegistry::instance().route(QStringLiteral("GET"), ctx.subpath);
    if (!handler) return gatewayMessage(404, QStringLiteral("no Route matched with those values"));
    return run(*handler, contextFor(ctx, ctx.subpath, std::nullopt));
}

} // namespace devserver
