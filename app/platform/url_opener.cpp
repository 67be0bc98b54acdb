/*
 * Takes a link through the rule, the announcement and the desktop, in that order.
 */
#include "platform/url_opener.h"

#include "platform/link_rule.h"
#include "platform/log.h"

#include <QDesktopServices>

UrlOpener& UrlOpener::instance() {
    // Allocated once and not deleted here, so it stays valid during static destruction.
    static UrlOpener* const opener = new UrlOpener;
    return *opener;
}

bool UrlOpener::openUrl(const QUrl& url) {
    if (!link_rule::mayOpen(url)) {
        qCWarning(lcPlatform) << "refused to open a link with scheme" << url.scheme();
        return false;
    }
    // Sent before the launch, so listeners hear of a link even when the desktop then declines it.
    emit opened(url);
    if (!m_launching) return true;
    const bool accepted = QDesktopServices::openUrl(url);
    if (!accepted) qCWarning(lcPlatform) << "the desktop did not open a link with scheme" << url.scheme();
    return accepted;
}
