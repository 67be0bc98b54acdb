// The product web site's update manifest, "/version.json": the file named by --version-manifest,
// else the file of that name in the data folder, written with a no-update manifest at first start
// so it can be edited by hand or by tests. It is read on every request, so a rewrite shows at once.
#include "dev_server.h"
#include "function_registry.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace devserver {
namespace {

QString manifestPath(const QString& dataDir) {
    return QDir(dataDir).filePath(QStringLiteral("version.json"));
}

void seedManifest(const SeedContext& ctx) {
    const QString path = manifestPath(ctx.dataDir);
    if (QFile::exists(path)) return;
    const QJsonObject platform{{QStringLiteral("latest_build"), 0}, {QStringLiteral("min_build"), 0}};
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(
                       QJsonObject{{QStringLiteral("linux"), platform}, {QStringLiteral("macos"), platform}})
                       .toJson());
}

FunctionReply serveManifest(const FunctionContext& ctx) {
    QFile file(ctx.config.versionManifest.isEmpty() ? manifestPath(ctx.dataDir) : ctx.config.versionManifest);
    if (!file.open(QIODevice::ReadOnly)) return FunctionReply::error(404, QStringLiteral("not_found"));
    FunctionReply reply = FunctionReply::bytes(200, file.readAll(), "application/json");
    reply.headers.emplace_back("Cache-Control", "no-cache");
    return reply;
}

} // namespace

DEVSERVER_SEED(seedManifest);
DEVSERVER_ROUTE("GET", "/version.json", serveManifest);

} // namespace devserver
