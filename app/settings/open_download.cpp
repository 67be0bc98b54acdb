/*
 * Parses the text in strict mode, so malformed input is logged and dropped instead of being
 * repaired and opened.
 */
#include "settings/open_download.h"

#include "platform/log.h"
#include "platform/url_opener.h"

#include <QUrl>

void openDownload(const QString& url) {
    const QUrl link(url, QUrl::StrictMode);
    if (!link.isValid()) {
        qCInfo(lcSettings) << "the download link does not parse; nothing opened";
        return;
    }
    UrlOpener::instance().openUrl(link);
}
