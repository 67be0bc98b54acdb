#pragma once
// The root navigator, reachable from code without a screen (the deep-link handler): the app
// root's StackView attaches itself here once, and pages are pushed over the AuthGate.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

class Navigator : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool exists READ exists NOTIFY attachedChanged)
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)

public:
    // The page that shows a shared item in the scanner, opened as its own page. It receives the
    // initial properties "request" ({"kind": "link"|"file"|"message", "value": text}) and
    // "embedded" (false).
    static constexpr auto scannerPage = "scanner";

    // Created on first use, never replaced or destroyed.
    static Navigator& instance();

    // Pages are registered by name so a screen can be opened by code that does not know its file
    // (a screen's .cpp may register itself from a static initialiser).
    static void registerPage(const QString& name, const QUrl& source);
    static std::optional<QUrl> registeredPage(const QString& name);

    // Called by the root StackView (PelmoraNavigator.qml) when it is created.
    Q_INVOKABLE void attach(QQuickItem* stackView);
    bool exists() const { return !m_stack.isNull(); }
    QQuickItem* stackView() const { return m_stack; }
    int depth() const;

    // Pushes a page over the current one; returns the page item, or nullptr when there is no
    // navigator or the page could not be created.
    QQuickItem* push(const QUrl& page, const QVariantMap& properties = {});
    QQuickItem* pushNamed(const QString& name, const QVariantMap& properties = {});
    Q_INVOKABLE bool pop();

signals:
    void attachedChanged();
    void depthChanged();

private:
    Navigator() = default;

    QPointer<QQuickItem> m_stack;
};

struct NavigatorForeign {
    Q_GADGET
    QML_FOREIGN(Navigator)
    QML_NAMED_ELEMENT(Navigator)
    QML_SINGLETON

public:
    static Navigator* create(QQmlEngine*, QJSEngine*);
};
