/*
 * Judges a link by its scheme and host text alone, and mayOpen extends isWebLink with mailto,
 * which needs no host.
 */
#include "platform/link_rule.h"

#include <QHostAddress>

namespace link_rule {

namespace {
bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    // Only a literal address parses; any other name stays null and is refused, because nothing is
    // resolved here.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
} // namespace

bool isWebLink(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

bool mayOpen(const QUrl& url) {
    return isWebLink(url) || (url.isValid() && url.scheme().toLower() == QLatin1String("mailto"));
}

} // namespace link_rule
