// Public objects under /storage/v1/object/public/<bucket>/<path>, served from <data>/storage.
#include "dev_server.h"
#include "service.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace devserver {

namespace {

// The HTTP status is 400 and the 404 stands only in the body. A refused path, an absent file and
// one that cannot be opened all get this same answer.
HttpResponse noSuchKey() {
    return HttpResponse::json(400,
                              QJsonObject{{QStringLiteral("statusCode"), QStringLiteral("404")},
                                          {QStringLiteral("code"), QStringLiteral("NoSuchKey")},
                                          {QStringLiteral("error"), QStringLiteral("not_found")},
                                          {QStringLiteral("message"), QStringLiteral("Object not found")}});
}

QByteArray contentType(const QString& path) {
    if (path.endsWith(QLatin1String(".json"))) return "application/json";
    if (path.endsWith(QLatin1String(".txt"))) return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

} // namespace

HttpResponse storageService(const ServiceContext& ctx) {
    if (ctx.request.method != "GET" && ctx.request.method != "HEAD")
        return gatewayMessage(405, QStringLiteral("Method not allowed"));
    // Empty parts are dropped, so "/a//b" names the same object as "/a/b".
    const QStringList segments = ctx.subpath.split(u'/', Qt::SkipEmptyParts);
    // Every segment must be a plain name: no "..", no hidden files, nothing outside the folder.
    const bool plain =
        segments.size() >= 2 && std::all_of(segments.begin(), segments.end(), [](const QString& s) {
            // The leading-dot test covers ".", ".." and hidden names at once, so "a/../b" is
            // refused before a path is built.
            return !s.startsWith(u'.') && !s.contains(u'\\') && !s.contains(QChar(0));
        });
    if (!plain) return noSuchKey();
    const QString root = QDir(ctx.config.dataDir + QStringLiteral("/storage")).absolutePath();
    const QString path = root + u'/' + segments.join(u'/');
    const QFileInfo info(path);
    // The canonical path has symbolic links resolved, so a link in the folder that leads outside
    // it is refused. The root is resolved too, or a data folder reached through a link would never
    // match. The added "/" keeps a sibling such as "storage-old" from passing as "storage".
    if (!info.isFile() || !info.canonicalFilePath().startsWith(QDir(root).canonicalPath() + u'/'))
        return noSuchKey();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return noSuchKey();
    HttpResponse response;
    response.body = file.readAll();
    response.setHeader("Content-Type", contentType(path));
    // Derived from the bytes alone, so rewriting a file with the same content keeps its tag.
    response.setHeader("ETag",
                       '"' + QCryptographicHash::hash(response.body, QCryptographicHash::Md5).toHex() + '"');
    // The C locale gives the English day and month names HTTP dates need, and toUTC() makes the
    // literal GMT true.
    response.setHeader("Last-Modified", QLocale::c()
                                            .toString(info.lastModified().toUTC(),
                                                      QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
                                            .toLatin1());
    response.setHeader("Cache-Control", "no-cache");
    return response;
}

} // namespace devserver
