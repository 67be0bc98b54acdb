/*
 * Holds one switch in memory and in the preferences store, which is opened anew for each read and
 * write.
 */
#include "platform/settings_store.h"

SettingsStore& SettingsStore::instance() {
    static SettingsStore* store = new SettingsStore();
    return *store;
}

SettingsStore::SettingsStore(PreferencesFile preferences, QObject* parent)
    : QObject(parent)
    , m_preferences(std::move(preferences)) {}

QCoro::Task<> SettingsStore::load() {
    if (m_loaded) co_return;
    const auto settings = m_preferences.open();
    PreferencesFile::checkReadable(*settings);
    const bool value = settings->value(QLatin1String(autoConnectKey), false).toBool();
    // Set only after the read passed its check, so a load() that threw can be tried again.
    m_loaded = true;
    if (value != m_autoConnect) {
        m_autoConnect = value;
        emit autoConnectChanged(value);
    }
    co_return;
}

QCoro::Task<> SettingsStore::setAutoConnect(bool value) {
    if (value != m_autoConnect) {
        m_autoConnect = value;
        emit autoConnectChanged(value);
    }
    // Runs for an unchanged value too, so repeating a call whose commit() threw writes again.
    const auto settings = m_preferences.open();
    settings->setValue(QLatin1String(autoConnectKey), value);
    PreferencesFile::commit(*settings);
    co_return;
}
