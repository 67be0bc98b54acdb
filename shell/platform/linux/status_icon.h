#pragma once

#include <QAction>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

class VpnConnection;

// The status icon (a StatusNotifierItem on Linux desktops): the home's status pill colour and text,
// and a menu with the state line, Connect or Disconnect, up to five recent locations, Show and
// Quit. It follows the open home screen's connection and keeps no state of its own.
class StatusIcon : public QObject {
    Q_OBJECT
public:
    static constexpr int maxRecents = 5;

    explicit StatusIcon(QObject* parent = nullptr);

    static bool isAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }
    // The brand badge with a dot in the status colour.
    static QIcon iconFor(const QColor& tone);

    void show() { m_tray.show(); }
    QColor tone() const { return m_tone; }
    QString toolTip() const { return m_tray.toolTip(); }
    QMenu* menu() { return &m_menu; }

signals:
    void showWindowRequested();
    void quitRequested();

private:
    void follow();
    void refresh();
    void toggle();
    void goTo(const QString& code);

    QSystemTrayIcon m_tray;
    QMenu m_menu;
    QAction* m_state = nullptr;
    QAction* m_toggle = nullptr;
    QAction* m_recentsTop = nullptr;
    QList<QAction*> m_recents;
    QPointer<VpnConnection> m_connection;
    QList<QMetaObject::Connection> m_followed;
    QColor m_tone;
};
