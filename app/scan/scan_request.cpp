/*
 * Turns a shared item into a scan request, and a request into the properties the scanner page
 * takes. The same kind words are read from the item and written to the properties, so both ends
 * change together. A separate test recognises the app's own scan links by scheme and host alone.
 */
#include "scan/scan_request.h"

#include "platform/app_identity.h"

namespace {
constexpr auto scanHost = "scan";

// The words of a shared item's "type", which are also the scanner page's request kinds.
constexpr auto fileKind = "file";
constexpr auto messageKind = "message";
constexpr auto linkKind = "link";

QString kindCode(ScanRequestKind kind) {
    switch (kind) {
    case ScanRequestKind::file:
        return QLatin1String(fileKind);
    case ScanRequestKind::message:
        return QLatin1String(messageKind);
    case ScanRequestKind::link:
        // Leaves the switch for the shared return below, which also covers a value outside the
        // enum.
        break;
    }
    return QLatin1String(linkKind);
}
} // namespace

bool isScanLink(const QUrl& link) {
    return link.scheme() == QLatin1String(AppIdentity::linkScheme) && link.host() == QLatin1String(scanHost);
}

std::optional<ScanRequest> scanRequestFor(const SharedItem& item) {
    const QString value = item.value(QStringLiteral("value"));
    if (value.isEmpty()) return std::nullopt;
    const QString type = item.value(QStringLiteral("type"));
    // A missing or unknown type stays a link; only an empty value is refused.
    ScanRequestKind kind = ScanRequestKind::link;
    if (type == QLatin1String(fileKind))
        kind = ScanRequestKind::file;
    else if (type == QLatin1String(messageKind))
        kind = ScanRequestKind::message;
    return ScanRequest{kind, value, kind == ScanRequestKind::file ? sharedFilePath(item) : QByteArray()};
}

QVariantMap scanRequestProperties(const ScanRequest& request) {
    QVariantMap properties{{QStringLiteral("kind"), kindCode(request.kind)},
                           {QStringLiteral("value"), request.value}};
    if (request.kind == ScanRequestKind::file) properties.insert(QStringLiteral("path"), request.path);
    return properties;
}
