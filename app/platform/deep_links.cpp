#include "platform/deep_links.h"

#include <QRegularExpression>

DeepLinks& DeepLinks::instance() {
    static DeepLinks* const links = new DeepLinks;
    return *links;
}

std::optional<QUrl> DeepLinks::linkFromArguments(const QStringList& arguments) {
    // A scheme of two or more letters keeps a drive letter or a plain path from passing.
    static const QRegularExpression absoluteLink(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    for (const QString& argument : arguments) {
        if (!absoluteLink.match(argument).hasMatch()) continue;
        const QUrl link(argument, QUrl::StrictMode);
        if (link.isValid() && !link.isLocalFile()) return link;
    }
    return std::nullopt;
}

QCoro::Task<std::optional<QUrl>> DeepLinks::getInitialLink() const {
    co_return m_initial;
}

void DeepLinks::deliver(const QUrl& link) {
    emit linkReceived(link);
}
