/*
 * Keeps two switches in the preferences file and a third as the presence of the autostart entry.
 * The stored two are read once at construction and served from members afterwards; their setters
 * store first, then change the member, then emit. Start at login has no member: each read asks the
 * entry itself.
 */
#include "desktop/desktop_settings.h"

#include "platform/log.h"
#include "platform/notices.h"

#include <QCoreApplication>

DesktopSettings& DesktopSettings::instance() {
    // Allocated once and never deleted, so no destructor runs for it while the process exits.
    static DesktopSettings* const settings = new DesktopSettings(PreferencesFile(), AutostartEntry());
    return *settings;
}

DesktopSettings::DesktopSettings(PreferencesFile preferences, AutostartEntry autostart, QObject* parent)
    : QObject(parent)
    , m_preferences(std::move(preferences))
    , m_autostart(std::move(autostart)) {
    // Opened through the member, since the parameter has been moved from by now.
    const auto settings = m_preferences.open();
    m_keepRunning = settings->value(QLatin1String(keepRunningKey), false).toBool();
    m_notifications = settings->value(QLatin1String(notificationsKey), true).toBool();
}

bool DesktopSettings::storeBool(const char* key, bool value) {
    try {
        const auto settings = m_preferences.open();
        settings->setValue(QLatin1String(key), value);
        PreferencesFile::commit(*settings);
        return true;
    } catch (const std::exception& failure) {
        showSaveFailure(QString::fromUtf8(failure.what()));
        return false;
    }
}

void DesktopSettings::showSaveFailure(const QString& reason) {
    qCWarning(lcSettings) << "a desktop setting was not saved:" << reason;
    Notices::instance().tellFailure(
        QCoreApplication::translate("DesktopSettings", "Could not save: %1").arg(reason));
}

void DesktopSettings::setKeepRunning(bool value) {
    // storeBool has already shown the failure when it returns false, and the member then keeps the
    // old value.
    if (value == m_keepRunning || !storeBool(keepRunningKey, value)) return;
    m_keepRunning = value;
    emit keepRunningChanged();
}

void DesktopSettings::setNotificationsEnabled(bool value) {
    if (value == m_notifications || !storeBool(notificationsKey, value)) return;
    m_notifications = value;
    emit notificationsEnabledChanged();
}

void DesktopSettings::setStartAtLogin(bool value) {
    if (value == startAtLogin()) return;
    try {
        if (value)
            m_autostart.write();
        else
            m_autostart.remove();
    } catch (const std::exception& failure) {
        showSaveFailure(QString::fromUtf8(failure.what()));
    }
    // Emitted after a failure too, so a bound switch reads the entry's real state again.
    emit startAtLoginChanged();
}
