#pragma once
// The auto-connect switch, kept in the per-user preferences store.

#include "platform/preferences_file.h"

#include <QObject>
#include <QString>
#include <qcorotask.h>

class SettingsStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool autoConnect READ autoConnect NOTIFY autoConnectChanged)

public:
    static constexpr auto autoConnectKey = "setting_auto_connect";

    // The process-wide store, created on first use and never destroyed.
    static SettingsStore& instance();

    // A store over the given preferences (tests use a file of their own).
    explicit SettingsStore(PreferencesFile preferences = {}, QObject* parent = nullptr);

    // Reads the settings once per store; later calls return at once.
    QCoro::Task<> load();
    bool isLoaded() const { return m_loaded; }

    // The in-memory value every reader sees.
    bool autoConnect() const { return m_autoConnect; }

    // Takes the value at once, then completes when it is stored (throws PreferencesException).
    QCoro::Task<> setAutoConnect(bool value);

signals:
    void autoConnectChanged(bool value);

private:
    PreferencesFile m_preferences;
    bool m_autoConnect = false;
    bool m_loaded = false;
};
