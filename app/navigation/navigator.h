#pragma once
// The root navigator, reachable from code without a screen (the deep-link handler, the home's
// state): the app root's StackView attaches itself here once, and every page is opened by its
// route over the AuthGate. A page is given its state (screenState) and, when it has an embedded
// form, embedded = false. The stack's host (PelmoraNavigator.qml) does the pushing and popping the
// request signals ask for, and reports every change of its depth and top page, its own included.

#include "navigation/page_request.h"
#include "navigation/route.h"
#include "platform/one_shot.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>

class Navigator : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool exists READ exists NOTIFY attachedChanged)
    // The stack it drives: the last one attached.
    Q_PROPERTY(QQuickItem* stack READ stackView NOTIFY attachedChanged)
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)
    Q_PROPERTY(QQuickItem* currentPage READ currentPage NOTIFY currentPageChanged)

public:
    // Created on first use, never replaced or destroyed.
    static Navigator& instance();

    // Called by the root StackView (PelmoraNavigator.qml) when it is created, with its pages.
    Q_INVOKABLE void attach(QQuickItem* stackView, int depth, QQuickItem* top);
    // Called by that StackView whenever its depth or top page changes; a stack no longer
    // attached is not followed.
    Q_INVOKABLE void stackChanged(QQuickItem* stackView, int depth, QQuickItem* top);
    bool exists() const { return !m_stack.isNull(); }
    QQuickItem* stackView() const { return m_stack; }
    int depth() const { return m_stack ? m_depth : 0; }
    QQuickItem* currentPage() const { return m_stack ? m_top : nullptr; }

    // Pushes the route's page with these extra properties; returns the page, or nullptr when
    // there is no navigator or the page could not be created.
    Q_INVOKABLE QQuickItem* open(Route::Name route, const QVariantMap& args = {});
    // Opens the page and completes when it has closed, with what it answered through pop().
    QCoro::Task<QVariant> openAndWait(Route::Name route, QVariantMap args = {});
    // Closes the top page (never the gate), answering `result` to whoever waits for it.
    Q_INVOKABLE bool pop(const QVariant& result = QVariant());
    // Closes every page above the gate.
    Q_INVOKABLE void popToRoot();

    // For screens shown inside another one (the home's rail and tabs): the route's file, its
    // state, and what to call it while it is not built.
    Q_INVOKABLE QUrl source(Route::Name route) const;
    Q_INVOKABLE bool built(Route::Name route) const;
    Q_INVOKABLE bool embeddable(Route::Name route) const;
    Q_INVOKABLE QString label(Route::Name route) const;
    // A new state object for the route, owned by `owner`; nullptr for a screen without state.
    Q_INVOKABLE QObject* makeState(Route::Name route, const QVariantMap& args, QObject* owner) const;

signals:
    void attachedChanged();
    void depthChanged();
    void currentPageChanged();
    // A page was opened, with the arguments it was given.
    void opened(Route::Name route, const QVariantMap& args);
    // For the stack's host, handled at once: push the request's page and answer with it; close
    // the top page; close every page above the gate.
    void pushRequested(PageRequest* request);
    void popRequested();
    void popToRootRequested();

private:
    Navigator() = default;

    // A page someone waits for: what it answered so far, delivered once the page is gone.
    struct Waited {
        QVariant answer;
        std::shared_ptr<OneShot<QVariant>> done;
    };

    QPointer<QQuickItem> m_stack;
    int m_depth = 0;
    QPointer<QQuickItem> m_top;
    QHash<QQuickItem*, Waited> m_waited;
};

struct NavigatorForeign {
    Q_GADGET
    QML_FOREIGN(Navigator)
    QML_NAMED_ELEMENT(Navigator)
    QML_SINGLETON

public:
    static Navigator* create(QQmlEngine*, QJSEngine*);
};
