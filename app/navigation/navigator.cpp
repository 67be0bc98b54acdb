/*
 * Opens and closes pages by signal: the stack's host must act before the emit returns, because the
 * outcome is read right after it. Depth and top page are copies, set by attach and refreshed
 * through stackChanged. Opening a route looks up its table entry, builds its state and passes both
 * on in a PageRequest. A waiting caller is kept in m_waited under its page until that page is
 * destroyed.
 */
#include "navigation/navigator.h"

#include "navigation/route_table.h"
#include "platform/log.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QQmlEngine>

Navigator& Navigator::instance() {
    static Navigator* navigator = new Navigator();
    return *navigator;
}

Navigator* NavigatorForeign::create(QQmlEngine*, QJSEngine*) {
    // Without this the QML engine would take ownership of the singleton and delete it with itself.
    QJSEngine::setObjectOwnership(&Navigator::instance(), QJSEngine::CppOwnership);
    return &Navigator::instance();
}

void Navigator::attach(QQuickItem* stackView, int depth, QQuickItem* top) {
    if (m_stack == stackView) return;
    m_stack = stackView;
    m_depth = depth;
    m_top = top;
    emit attachedChanged();
    emit depthChanged();
    emit currentPageChanged();
}

void Navigator::stackChanged(QQuickItem* stackView, int depth, QQuickItem* top) {
    if (!m_stack || stackView != m_stack) return;
    const bool depthMoved = depth != m_depth;
    const bool topMoved = top != m_top;
    // Both fields are set before either signal, so a slot never sees the new depth beside the old
    // top page.
    m_depth = depth;
    m_top = top;
    if (depthMoved) emit depthChanged();
    if (topMoved) emit currentPageChanged();
}

QQuickItem* Navigator::open(Route::Name route, const QVariantMap& args) {
    if (!m_stack) return nullptr;
    const RouteEntry& entry = routeEntry(route);
    // A stand-in pane takes no arguments: they are for the screen's state.
    QVariantMap properties = entry.qml ? args : QVariantMap();
    QObject* state = makeState(route, args, nullptr);
    if (state) properties.insert(QStringLiteral("screenState"), QVariant::fromValue(state));
    if (entry.embeddable || !entry.qml) properties.insert(QStringLiteral("embedded"), false);
    if (!entry.qml) properties.insert(QStringLiteral("label"), label(route));
    PageRequest request(routeSource(route), properties);
    // The request lives in this stack frame, so the JS garbage collector must never delete it.
    QJSEngine::setObjectOwnership(&request, QJSEngine::CppOwnership);
    emit pushRequested(&request);
    QQuickItem* page = request.page();
    if (!page) {
        // No page took the state over, and it has no parent to delete it.
        delete state;
        qCWarning(lcHome) << "could not open the page" << entry.label;
        return nullptr;
    }
    // The state lives exactly as long as its page.
    if (state) state->setParent(page);
    emit opened(route, args);
    return page;
}

QCoro::Task<QVariant> Navigator::openAndWait(Route::Name route, QVariantMap args) {
    QQuickItem* page = open(route, args);
    if (!page) co_return QVariant();
    const auto done = OneShot<QVariant>::create();
    m_waited.insert(page, {QVariant(), done});
    connect(page, &QObject::destroyed, this, [this, page] {
        // The page is already being destroyed, so its pointer serves only as a key.
        const Waited waited = m_waited.take(page);
        if (waited.done) waited.done->deliver(waited.answer);
    });
    co_return co_await *done;
}

bool Navigator::pop(const QVariant& result) {
    if (!m_stack || depth() <= 1) return false;
    // Stored before the request, since the page may be destroyed, and its waiter answered, during
    // the emit.
    if (const auto waited = m_waited.find(currentPage()); waited != m_waited.end()) waited->answer = result;
    const int before = depth();
    emit popRequested();
    // A depth going from 3 to 2 during the emit gives true; an unchanged one gives false.
    return depth() < before;
}

void Navigator::popToRoot() {
    if (!m_stack || depth() <= 1) return;
    emit popToRootRequested();
}

QUrl Navigator::source(Route::Name route) const {
    return routeSource(route);
}

bool Navigator::built(Route::Name route) const {
    return routeBuilt(route);
}

bool Navigator::embeddable(Route::Name route) const {
    return routeEntry(route).embeddable;
}

QString Navigator::label(Route::Name route) const {
    return QCoreApplication::translate("Route", routeEntry(route).label);
}

QObject* Navigator::makeState(Route::Name route, const QVariantMap& args, QObject* owner) const {
    const RouteEntry& entry = routeEntry(route);
    if (!entry.makeState) return nullptr;
    QObject* state = entry.makeState(args);
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    state->setParent(owner);
    return state;
}
