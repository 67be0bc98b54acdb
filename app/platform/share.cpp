#include "platform/share.h"

#include "platform/url_opener.h"

#include <QClipboard>
#include <QGuiApplication>

Share& Share::instance() {
    static Share* const share = new Share;
    return *share;
}

QUrl Share::mailUrl(const QString& text, const QString& subject) {
    QByteArray link = QByteArrayLiteral("mailto:?");
    if (!subject.isEmpty()) link += "subject=" + QUrl::toPercentEncoding(subject) + '&';
    link += "body=" + QUrl::toPercentEncoding(text);
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

void Share::share(const QString& text, const QString& subject) {
    emit shared(text, subject);
    if (medium(runningDesktop()) == Medium::Mail) {
        UrlOpener::instance().openUrl(mailUrl(text, subject));
        return;
    }
    // The sheet is the native shell's; without one in this build the text goes to the clipboard.
    if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}
