#include "platform/share.h"

#include <QClipboard>
#include <QGuiApplication>

Share& Share::instance() {
    static Share* const share = new Share;
    return *share;
}

void Share::share(const QString& text, const QString& subject) {
    if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
    emit shared(text, subject);
}
