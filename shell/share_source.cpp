/*
 * Turns a command line into a LaunchRequest, carries it as one line of JSON and hands it to the
 * app. launchRequest() takes the first thing to scan it finds, and looks for a deep link only when
 * there is none. encodeLaunch() and decodeLaunch() are the two ends of the text form.
 * deliverLaunch() offers the item and delivers the link, while offerLaunch() stores the link as
 * the initial one.
 */
#include "share_source.h"

#include "platform/app_identity.h"
#include "platform/deep_links.h"
#include "platform/file_picker.h"
#include "scan/native_path.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <sys/stat.h>

namespace {

QString scanLink() {
    return QLatin1String(AppIdentity::linkScheme) + QStringLiteral("://scan");
}

SharedItem item(const char* type, const QString& value) {
    SharedItem shared;
    shared.insert(QStringLiteral("type"), QLatin1String(type));
    shared.insert(QStringLiteral("value"), value);
    return shared;
}

// stat follows symbolic links, so a link to a regular file passes; folders, devices and missing
// paths do not.
bool isFile(const QByteArray& path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// A web link is checked as a link; a file link or anything else names a file.
SharedItem scanTarget(const QByteArray& value, const QByteArray& workingDir) {
    const QString text = QFile::decodeName(value);
    if (const auto link = DeepLinks::linkFromArguments({text})) return item("link", text);
    if (const auto local = FilePicker::nativePath(QUrl(text))) return sharedFileItem(*local);
    // Passes the raw bytes, not the decoded text, since a file name need not be valid in the
    // locale's encoding.
    return sharedFileItem(scan::absolutePath(value, workingDir));
}

// "--name value" or "--name=value".
std::optional<QByteArray> optionValue(const QList<QByteArray>& arguments, qsizetype& index,
                                      const char* name) {
    const QByteArray& argument = arguments.at(index);
    const QByteArrayView option(name);
    if (argument == option) {
        // An option at the very end has no value and is treated as not given.
        if (index + 1 >= arguments.size()) return std::nullopt;
        return arguments.at(++index);
    }
    // The '=' must follow the name directly, so --scan does not match --scan-text=x, whose next
    // character is '-'. "--scan=" yields an empty value, which still counts as given.
    if (argument.startsWith(option) && argument.size() > option.size() && argument[option.size()] == '=')
        return argument.sliced(option.size() + 1);
    return std::nullopt;
}

} // namespace

LaunchRequest launchRequest(const QList<QByteArray>& arguments, const QByteArray& workingDir) {
    LaunchRequest request;
    QStringList texts;
    for (const QByteArray& argument : arguments)
        texts.append(QFile::decodeName(argument));
    // Ends at the first item found; optionValue() moves i past a separate value so it is not read
    // again as a file.
    for (qsizetype i = 0; i < arguments.size() && !request.shared; ++i) {
        if (const auto text = optionValue(arguments, i, scanTextOption)) {
            request.shared = item("message", QFile::decodeName(*text));
        } else if (const auto target = optionValue(arguments, i, scanOption)) {
            request.shared = scanTarget(*target, workingDir);
        } else if (const auto local = FilePicker::nativePath(QUrl(texts.at(i)))) {
            // "Open with" hands files over as file links, some file managers as absolute paths.
            request.shared = sharedFileItem(*local);
        } else if (arguments.at(i).startsWith('/') && isFile(arguments.at(i))) {
            // A bare argument must be absolute and name an existing regular file; a relative name
            // is accepted only as the value of --scan.
            request.shared = sharedFileItem(scan::absolutePath(arguments.at(i), workingDir));
        }
    }
    // An item to scan takes precedence, and any deep link among the arguments is then not looked
    // at.
    if (request.shared) {
        request.link = scanLink();
        return request;
    }
    if (const auto link = DeepLinks::linkFromArguments(texts)) request.link = link->toString();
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
    // Compact JSON has no line breaks and escapes those inside values, so a message of several
    // lines still travels as one.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

LaunchRequest decodeLaunch(const QString& line) {
    const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8());
    // A line that is not a JSON object is taken as a bare link.
    if (!document.isObject()) return {line, std::nullopt};
    const QJsonObject object = document.object();
    LaunchRequest request{object.value(QStringLiteral("link")).toString(), std::nullopt};
    const QJsonObject shared = object.value(QStringLiteral("share")).toObject();
    // A missing, empty or non-object share all mean nothing to scan.
    if (!shared.isEmpty()) {
        SharedItem item;
        for (auto it = shared.constBegin(); it != shared.constEnd(); ++it)
            item.insert(it.key(), it.value().toString());
        request.shared = item;
    }
    return request;
}

void deliverLaunch(const LaunchRequest& request) {
    // The item goes first, so it is already there when the scan link is handled.
    if (request.shared) SharedScan::instance().offer(*request.shared);
    if (const auto link = DeepLinks::linkFromArguments({request.link})) DeepLinks::instance().deliver(*link);
}

void offerLaunch(const LaunchRequest& request) {
    // Without an item the initial link is left as it is.
    if (!request.shared) return;
    SharedScan::instance().offer(*request.shared);
    DeepLinks::instance().setInitialLink(QUrl(request.link));
}
