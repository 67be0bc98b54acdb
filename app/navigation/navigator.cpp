#include "navigation/navigator.h"

#include "platform/log.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace {
QHash<QString, QUrl>& pageRegistry() {
    static QHash<QString, QUrl> pages;
    return pages;
}
} // namespace

Navigator& Navigator::instance() {
    static Navigator* navigator = new Navigator();
    return *navigator;
}

Navigator* NavigatorForeign::create(QQmlEngine*, QJSEngine*) {
    QJSEngine::setObjectOwnership(&Navigator::instance(), QJSEngine::CppOwnership);
    return &Navigator::instance();
}

void Navigator::registerPage(const QString& name, const QUrl& source) {
    pageRegistry().insert(name, source);
}

std::optional<QUrl> Navigator::registeredPage(const QString& name) {
    const auto found = pageRegistry().constFind(name);
    if (found == pageRegistry().constEnd()) return std::nullopt;
    return *found;
}

void Navigator::attach(QQuickItem* stackView) {
    if (m_stack == stackView) return;
    if (m_stack) disconnect(m_stack, nullptr, this, nullptr);
    m_stack = stackView;
    if (m_stack) connect(m_stack, SIGNAL(depthChanged()), this, SIGNAL(depthChanged()));
    emit attachedChanged();
    emit depthChanged();
}

int Navigator::depth() const {
    return m_stack ? m_stack->property("depth").toInt() : 0;
}

QQuickItem* Navigator::push(const QUrl& page, const QVariantMap& properties) {
    if (!m_stack) return nullptr;
    QVariant pushed;
    const bool called =
        QMetaObject::invokeMethod(m_stack, "pushPage", Q_RETURN_ARG(QVariant, pushed),
                                  Q_ARG(QVariant, QVariant(page)), Q_ARG(QVariant, properties));
    auto* item = called ? pushed.value<QQuickItem*>() : nullptr;
    if (!item) qCWarning(lcHome) << "could not open the page" << page.toString();
    return item;
}

QQuickItem* Navigator::pushNamed(const QString& name, const QVariantMap& properties) {
    const auto page = registeredPage(name);
    if (!page) {
        qCInfo(lcHome) << "no page is registered as" << name;
        return nullptr;
    }
    return push(*page, properties);
}

bool Navigator::pop() {
    if (!m_stack || depth() <= 1) return false;
    QVariant popped;
    QMetaObject::invokeMethod(m_stack, "popPage", Q_RETURN_ARG(QVariant, popped));
    return popped.toBool();
}
