/*
 * Decides what closing, quitting and connection changes mean for the desktop side of the app.
 * Window close events arrive in eventFilter() and quit requests in quitAsked(); both consult
 * holdsTraffic() and may lead to the question in askBeforeQuitting(). follow() attaches to
 * whichever connection is shown, and its stage changes pass through the notice rules to the
 * notifications. Changes in the settings, the kill switch or the connection's stage lead back to
 * applyKeepRunning(), which keeps Qt's quit-on-last-window setting in step.
 */
#include "desktop_presence.h"

#include "desktop/autostart_entry.h"
#include "desktop/desktop_settings.h"
#include "desktop/desktop_texts.h"
#include "download_guard.h"
#include "platform/linux/freedesktop_notifications.h"
#include "platform/linux/status_icon.h"
#include "platform/notices.h"
#include "ui/dialogs.h"
#include "vpn/connect_flow.h"
#include "vpn/kill_switch_setting.h"
#include "vpn/shown_connection.h"
#include "vpn/vpn_connection.h"
#include "vpn/vpn_service.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>

DesktopPresence::DesktopPresence(QGuiApplication& application, DesktopSettings& settings,
                                 std::unique_ptr<FreedesktopNotifications> notifications, bool statusArea,
                                 QObject* parent)
    : QObject(parent)
    , m_application(application)
    , m_settings(settings)
    , m_notifications(std::move(notifications)) {
    // m_icon stays null without a status area, and the close handling and applyKeepRunning() read
    // that null as having nowhere to hide the window.
    if (statusArea) {
        m_icon = std::make_unique<StatusIcon>();
        connect(m_icon.get(), &StatusIcon::showWindowRequested, this, &DesktopPresence::showWindow);
        connect(m_icon.get(), &StatusIcon::quitRequested, this, &DesktopPresence::quitAsked);
        m_icon->show();
    }
    connect(&m_settings, &DesktopSettings::keepRunningChanged, this, &DesktopPresence::applyKeepRunning);
    connect(&KillSwitchSetting::instance(), &KillSwitchSetting::enabledChanged, this,
            &DesktopPresence::applyKeepRunning);
    connect(&KillSwitchSetting::instance(), &KillSwitchSetting::tunnelWantedChanged, this,
            &DesktopPresence::applyKeepRunning);
    applyKeepRunning();
    m_rules.setEnabled(m_settings.notificationsEnabled());
    connect(&m_settings, &DesktopSettings::notificationsEnabledChanged, this,
            [this] { m_rules.setEnabled(m_settings.notificationsEnabled()); });
    if (m_notifications) {
        connect(m_notifications.get(), &FreedesktopNotifications::reconnectInvoked, this,
                &DesktopPresence::reconnect);
        connect(m_notifications.get(), &FreedesktopNotifications::openInvoked, this,
                &DesktopPresence::showWindow);
    }
    connect(&ShownConnection::instance(), &ShownConnection::changed, this, &DesktopPresence::follow);
    follow();
    // The guard borrows the notifications pointer. m_downloads is declared after m_notifications,
    // so it is destroyed first and the pointer outlives it.
    m_downloads = std::make_unique<DownloadGuard>(
        m_notifications.get(), [this] { return m_window && m_window->isVisible() && m_window->isActive(); });
}

DesktopPresence::~DesktopPresence() = default;

bool DesktopPresence::startsHidden(const QStringList& arguments, const DesktopSettings& settings,
                                   bool statusArea) {
    return arguments.contains(QLatin1String(AutostartEntry::hiddenArgument)) && settings.keepRunning() &&
           statusArea;
}

// The old window loses the filter first, so its close events no longer arrive here. Null just
// detaches.
void DesktopPresence::setWindow(QQuickWindow* window) {
    if (m_window) m_window->removeEventFilter(this);
    m_window = window;
    if (m_window) m_window->installEventFilter(this);
}

bool DesktopPresence::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Close || watched != m_window || !holdsTraffic())
        return QObject::eventFilter(watched, event);
    if (!m_icon) {
        // Nothing would be left on screen to show the tunnel or end it.
        if (!Dialogs::instance().hostAttached()) return QObject::eventFilter(watched, event);
        // Ignoring the event and returning true keeps the window open; whether the app quits is
        // decided later by the answer to the question.
        event->ignore();
        askBeforeQuitting();
        return true;
    }
    // With keep-running on, staying in the status area is what the user chose, so nothing is said.
    // The flag is set before the notification checks, so the one chance is used up even when
    // notifications are off.
    if (!m_settings.keepRunning() && !m_stillRunningSaid) {
        m_stillRunningSaid = true;
        if (m_notifications && m_settings.notificationsEnabled())
            m_notifications->send(Notice{NoticeKind::stillRunning,
                                         DesktopTexts::noticeSummary(NoticeKind::stillRunning),
                                         DesktopTexts::noticeBody(NoticeKind::stillRunning, QString())});
    }
    return QObject::eventFilter(watched, event);
}

void DesktopPresence::quitAsked() {
    // Without a dialog host there is nobody to ask: quitting leaves the tunnel as it is.
    if (!holdsTraffic() || !Dialogs::instance().hostAttached()) {
        m_quit();
        return;
    }
    askBeforeQuitting();
}

QCoro::Task<> DesktopPresence::askBeforeQuitting() {
    // The question is shown over the window.
    showWindow();
    // One question at a time: a second request just brings the window forward again.
    if (m_asking) co_return;
    m_asking = true;
    // The object may be destroyed while the coroutine is suspended, so this pointer is tested
    // after each co_await before a member is touched.
    QPointer self = this;
    // Built outside the co_await: GCC 12 destroys a co_await expression's temporaries twice.
    const Dialogs::Question question{DesktopTexts::quitConnectedTitle(), DesktopTexts::quitConnectedMessage(),
                                     DesktopTexts::quitAndStayConnected(), DesktopTexts::disconnectAndQuit(),
                                     Dialogs::Strong};
    const std::optional<bool> disconnectFirst = co_await Dialogs::instance().ask(question);
    if (!self) co_return;
    m_asking = false;
    // No value means the question was dismissed and the app stays. True disconnects before
    // quitting; false goes straight to quitting with the tunnel left up.
    if (!disconnectFirst) co_return;
    if (*disconnectFirst) {
        // Carries the error out of the handler, so the check that this object still exists comes
        // before the failure is reported.
        std::optional<QString> failure;
        try {
            co_await VpnService::instance().disconnect();
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        if (!self) co_return;
        if (failure) {
            // Quitting now would leave up the tunnel the user asked to end.
            Notices::instance().tellFailure(disconnectFailureText(*failure));
            co_return;
        }
    }
    m_quit();
}

// The kill switch counts by itself, even with no connection shown, because it can hold traffic
// while the tunnel is down.
bool DesktopPresence::holdsTraffic() const {
    const KillSwitchSetting& killSwitch = KillSwitchSetting::instance();
    if (killSwitch.enabled() && killSwitch.tunnelWanted()) return true;
    return m_connection && (m_connection->isConnected() || m_connection->isBusy());
}

void DesktopPresence::showWindow() {
    if (!m_window) return;
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

// Without a status area nothing could show a hidden window again, so closing it still quits. While
// the tunnel holds the traffic, closing keeps the app whatever the setting: quitting would leave
// no way to see the tunnel or end it.
void DesktopPresence::applyKeepRunning() {
    // With keep-running off and the tunnel up, an icon gives !((false || true) && true), so
    // closing does not quit; without an icon the result is true whatever the other values.
    m_application.setQuitOnLastWindowClosed(!((m_settings.keepRunning() || holdsTraffic()) && m_icon));
}

void DesktopPresence::follow() {
    // The earlier connection's signals have to go first, or they would still call handlers that
    // read the new m_connection.
    for (const auto& connection : std::as_const(m_followed))
        disconnect(connection);
    m_followed.clear();
    m_connection = ShownConnection::instance().connection();
    applyKeepRunning();
    if (!m_connection) return;
    // Sets the starting point, so the first stage change from this connection is compared with its
    // own stage and not the previous connection's.
    m_stage = m_connection->stage();
    m_followed.append(
        connect(m_connection, &VpnConnection::stageChanged, this, &DesktopPresence::stageChanged));
    // An attempt can stop starting without becoming busy or connected; the rules are told, so they
    // do not go on treating it as under way.
    m_followed.append(connect(m_connection, &VpnConnection::startingChanged, this, [this] {
        if (m_connection->starting())
            m_rules.connectStartedHere();
        else if (!m_connection->isBusy() && !m_connection->isConnected())
            m_rules.connectEndedUnreported();
    }));
}

void DesktopPresence::stageChanged() {
    // Stores the new stage and keeps the old one, since the rules judge the step between the two.
    const VpnStage previous = std::exchange(m_stage, m_connection->stage());
    const bool windowActive = m_window && m_window->isVisible() && m_window->isActive();
    const bool blocked = !m_connection->blockedText().isEmpty();
    const NoticeStep step =
        m_rules.stageChanged(previous, m_stage, m_connection->selected().name, windowActive, blocked);
    if (m_notifications && step.notice) m_notifications->send(*step.notice);
    if (m_notifications && step.withdrawDrop) m_notifications->withdraw();
    applyKeepRunning();
}

void DesktopPresence::reconnect() {
    // toggle() is called just for an idle connection, so an action on an old notification leaves a
    // tunnel that is up or on its way alone.
    if (m_connection && !m_connection->isConnected() && !m_connection->isBusy()) m_connection->toggle();
}
