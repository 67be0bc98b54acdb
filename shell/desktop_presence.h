#pragma once

#include "desktop/notice_rules.h"
#include "vpn/vpn_stage.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class DesktopSettings;
class DownloadGuard;
class FreedesktopNotifications;
class QGuiApplication;
class QQuickWindow;
class StatusIcon;
class VpnConnection;

// The app as a desktop citizen: the status icon (when the desktop has a status area), the
// notifications, and keep-running mode, in which closing the window only hides it. Quitting while
// the tunnel holds the traffic asks first whether to disconnect: the tunnel outlives the app.
class DesktopPresence : public QObject {
    Q_OBJECT
public:
    // `statusArea`: the desktop shows status icons (StatusIcon::isAvailable()).
    DesktopPresence(QGuiApplication& application, DesktopSettings& settings,
                    std::unique_ptr<FreedesktopNotifications> notifications, bool statusArea,
                    QObject* parent = nullptr);
    ~DesktopPresence() override;

    // --hidden starts without a window only when closing would keep the app in the status area.
    static bool startsHidden(const QStringList& arguments, const DesktopSettings& settings, bool statusArea);

    // Closing it while the tunnel is up (or the kill switch blocks) leaves the app in the status
    // area, and says so once; without a status area it asks what Quit asks.
    void setWindow(QQuickWindow* window);
    StatusIcon* statusIcon() const { return m_icon.get(); }
    DownloadGuard* downloads() const { return m_downloads.get(); }
    void showWindow();
    // Quit from the status icon: while the tunnel holds the traffic, asks first whether to
    // disconnect. `quit` is what quitting does (the application's quit outside tests).
    void quitAsked();
    void setQuitAction(std::function<void()> quit) { m_quit = std::move(quit); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The tunnel is up or on its way, or the kill switch holds the traffic for it.
    bool holdsTraffic() const;
    // The question over the window: quit staying connected, disconnect and quit, or (dismissed)
    // stay. A failed disconnect shows its error and does not quit.
    QCoro::Task<> askBeforeQuitting();
    void applyKeepRunning();
    void follow();
    void stageChanged();
    void reconnect();

    QGuiApplication& m_application;
    DesktopSettings& m_settings;
    std::unique_ptr<FreedesktopNotifications> m_notifications;
    std::unique_ptr<StatusIcon> m_icon;
    std::unique_ptr<DownloadGuard> m_downloads;
    QPointer<QQuickWindow> m_window;
    QPointer<VpnConnection> m_connection;
    QList<QMetaObject::Connection> m_followed;
    VpnStage m_stage = VpnStage::disconnected;
    NoticeRules m_rules;
    bool m_stillRunningSaid = false;
    bool m_asking = false;
    std::function<void()> m_quit = [] { QCoreApplication::quit(); };
};
