/*
 * Keeps one on/off preference in memory and in the preferences store: the constructor reads it,
 * and a change is written to the store first, then taken into memory and signalled.
 */
#include "scan/download_check_setting.h"

#include "platform/desktop.h"
#include "platform/notices.h"
#include "scan/scan_log.h"

#include <QCoreApplication>

DownloadCheckSetting& DownloadCheckSetting::instance() {
    // Never deleted, so the reference stays valid even while other statics are destroyed at exit.
    static DownloadCheckSetting* const setting = new DownloadCheckSetting();
    return *setting;
}

DownloadCheckSetting::DownloadCheckSetting(PreferencesFile preferences, QObject* parent)
    : QObject(parent)
    , m_preferences(std::move(preferences)) {
    const auto settings = m_preferences.open();
    // The platform default applies only while the key is absent: a stored false stays false on
    // Linux.
    m_enabled = settings->value(QLatin1String(key), runningDesktop() == Desktop::Linux).toBool();
}

void DownloadCheckSetting::setEnabled(bool value) {
    if (value == m_enabled) return;
    try {
        const auto settings = m_preferences.open();
        settings->setValue(QLatin1String(key), value);
        // Comes before m_enabled changes: a throw leaves the old value in force and no signal goes
        // out.
        PreferencesFile::commit(*settings);
    } catch (const std::exception& failure) {
        qCWarning(lcScan) << "the download check setting was not saved:" << failure.what();
        Notices::instance().tellFailure(QCoreApplication::translate("DesktopSettings", "Could not save: %1")
                                            .arg(QString::fromUtf8(failure.what())));
        return;
    }
    m_enabled = value;
    emit enabledChanged();
}
