#pragma once

#include "desktop/autostart_entry.h"
#include "platform/preferences_file.h"

#include <QObject>

// The desktop's settings: keep running in the status area when the window is closed (off by
// default), desktop notifications (on by default) and start at login (the autostart entry).
class DesktopSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool keepRunning READ keepRunning NOTIFY keepRunningChanged)
    Q_PROPERTY(bool notificationsEnabled READ notificationsEnabled NOTIFY notificationsEnabledChanged)
    Q_PROPERTY(bool startAtLogin READ startAtLogin NOTIFY startAtLoginChanged)

public:
    static constexpr auto keepRunningKey = "setting_keep_running_in_status_area";
    static constexpr auto notificationsKey = "setting_desktop_notifications";

    static DesktopSettings& instance();
    explicit DesktopSettings(PreferencesFile preferences = {}, AutostartEntry autostart = AutostartEntry(),
                             QObject* parent = nullptr);

    bool keepRunning() const { return m_keepRunning; }
    bool notificationsEnabled() const { return m_notifications; }
    bool startAtLogin() const { return m_autostart.isPresent(); }
    const AutostartEntry& autostart() const { return m_autostart; }

    // Each stores the value; a failure keeps the old value and shows "Could not save: " with
    // the reason as an error snack bar.
    Q_INVOKABLE void setKeepRunning(bool value);
    Q_INVOKABLE void setNotificationsEnabled(bool value);
    Q_INVOKABLE void setStartAtLogin(bool value);

signals:
    void keepRunningChanged();
    void notificationsEnabledChanged();
    void startAtLoginChanged();

private:
    bool storeBool(const char* key, bool value);
    void showSaveFailure(const QString& reason);

    PreferencesFile m_preferences;
    AutostartEntry m_autostart;
    bool m_keepRunning = false;
    bool m_notifications = true;
};
