#include "share_source.h"

#include "platform/app_identity.h"
#include "platform/deep_links.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

constexpr auto scanOption = "--scan";
constexpr auto scanTextOption = "--scan-text";

QString scanLink() {
    return QLatin1String(AppIdentity::linkScheme) + QStringLiteral("://scan");
}

SharedItem item(const char* type, const QString& value) {
    SharedItem shared;
    shared.insert(QStringLiteral("type"), QLatin1String(type));
    shared.insert(QStringLiteral("value"), value);
    return shared;
}

QString absolutePath(const QString& path, const QString& workingDir) {
    return QDir::cleanPath(QDir(workingDir).absoluteFilePath(path));
}

// A web link is checked as a link; a file link or anything else names a file.
SharedItem scanTarget(const QString& value, const QString& workingDir) {
    if (const auto link = DeepLinks::linkFromArguments({value})) return item("link", value);
    const QUrl url(value);
    if (url.isLocalFile()) return item("file", url.toLocalFile());
    return item("file", absolutePath(value, workingDir));
}

// "--name value" or "--name=value".
std::optional<QString> optionValue(const QStringList& arguments, qsizetype& index, const char* name) {
    const QString& argument = arguments.at(index);
    const QString option = QLatin1String(name);
    if (argument == option) {
        if (index + 1 >= arguments.size()) return std::nullopt;
        return arguments.at(++index);
    }
    if (argument.startsWith(option + QLatin1Char('='))) return argument.mid(option.size() + 1);
    return std::nullopt;
}

} // namespace

LaunchRequest launchRequest(const QStringList& arguments, const QString& workingDir) {
    LaunchRequest request;
    for (qsizetype i = 0; i < arguments.size() && !request.shared; ++i) {
        if (const auto text = optionValue(arguments, i, scanTextOption)) {
            request.shared = item("message", *text);
        } else if (const auto target = optionValue(arguments, i, scanOption)) {
            request.shared = scanTarget(*target, workingDir);
        } else if (const QUrl url(arguments.at(i)); url.isLocalFile()) {
            // "Open with" hands files over as file links, some file managers as absolute paths.
            request.shared = item("file", url.toLocalFile());
        } else if (QDir::isAbsolutePath(arguments.at(i)) && QFileInfo(arguments.at(i)).isFile()) {
            request.shared = item("file", QDir::cleanPath(arguments.at(i)));
        }
    }
    if (request.shared) {
        request.link = scanLink();
        return request;
    }
    if (const auto link = DeepLinks::linkFromArguments(arguments)) request.link = link->toString();
    return request;
}

QString encodeLaunch(const LaunchRequest& request) {
    QJsonObject object{{QStringLiteral("link"), request.link}};
    if (request.shared) {
        QJsonObject shared;
        for (auto it = request.shared->cbegin(); it != request.shared->cend(); ++it)
            shared.insert(it.key(), it.value());
        object.insert(QStringLiteral("share"), shared);
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

LaunchRequest decodeLaunch(const QString& line) {
    const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8());
    if (!document.isObject()) return {line, std::nullopt};
    const QJsonObject object = document.object();
    LaunchRequest request{object.value(QStringLiteral("link")).toString(), std::nullopt};
    const QJsonObject shared = object.value(QStringLiteral("share")).toObject();
    if (!shared.isEmpty()) {
        SharedItem item;
        for (auto it = shared.constBegin(); it != shared.constEnd(); ++it)
            item.insert(it.key(), it.value().toString());
        request.shared = item;
    }
    return request;
}

void deliverLaunch(const LaunchRequest& request) {
    if (request.shared) SharedScan::instance().offer(*request.shared);
    if (const auto link = DeepLinks::linkFromArguments({request.link})) DeepLinks::instance().deliver(*link);
}

void offerLaunch(const LaunchRequest& request) {
    if (!request.shared) return;
    SharedScan::instance().offer(*request.shared);
    DeepLinks::instance().setInitialLink(QUrl(request.link));
}
