#pragma once
// A desktop's status area and notification service for tests, on the session bus it is started
// on: org.kde.StatusNotifierWatcher (records the registered item and reads its ToolTip, Status,
// icon and com.canonical.dbusmenu menu) and org.freedesktop.Notifications (records Notify calls
// and can invoke an action). The test drives and reads it on com.brantlow.test.FakeDesktop.

#include <QDBusArgument>
#include <QDBusContext>
#include <QDBusVariant>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

class FakeDesktop;

class FakeWatcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    explicit FakeWatcher(FakeDesktop& desktop);
    QStringList items() const;
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public slots:
    void RegisterStatusNotifierItem(const QString& service);
    void RegisterStatusNotifierHost(const QString&) {}

signals:
    void StatusNotifierItemRegistered(const QString& item);
    void StatusNotifierItemUnregistered(const QString& item);
    void StatusNotifierHostRegistered();

private:
    FakeDesktop& m_desktop;
};

class FakeNotifications : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit FakeNotifications(FakeDesktop& desktop);

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout);
    void CloseNotification(uint id);
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion);

signals:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);

private:
    FakeDesktop& m_desktop;
    uint m_nextId = 1;
};

class FakeDesktop : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.brantlow.test.FakeDesktop")
public:
    FakeDesktop();
    bool start();

    void itemRegistered(const QString& service, const QString& path);
    void notified(const QJsonObject& notification) { m_notifications.append(notification); }
    void closed(uint id) { m_closed.append(qint64(id)); }
    int answerDelayMs() const { return m_answerDelayMs; }
    QStringList items() const { return m_items; }

public slots:
    // {"items", "toolTip", "status", "dotColour", "menu": [{id, label, enabled, visible, type}],
    //  "notifications": [{id, summary, body, actions, appName}], "closed": [id]}
    QString Snapshot() const;
    // A busy desktop: Notify answers only this long after the call.
    void SetAnswerDelay(int ms) { m_answerDelayMs = ms; }
    void ClearNotifications() {
        m_notifications = {};
        m_closed = {};
    }
    void InvokeAction(uint id, const QString& key);
    // Clicks the first visible menu entry with this label; false when there is none.
    bool ClickMenu(const QString& label);
    void Activate();

signals:
    void actionRequested(uint id, const QString& key);

private:
    void readItem();

    FakeWatcher m_watcher;
    FakeNotifications m_notificationService;
    QStringList m_items;
    QString m_itemService;
    QString m_itemPath;
    QString m_menuPath;
    QJsonObject m_item;
    QJsonArray m_menu;
    QJsonArray m_notifications;
    // The ids the app took off the desktop, in order.
    QJsonArray m_closed;
    int m_answerDelayMs = 0;
    QTimer m_poll;
};
