#pragma once
// "Check new downloads": whether the running app checks each file that lands in the download
// folder. On by default on Linux; kept in the per-user preferences store.
#include "platform/preferences_file.h"

#include <QObject>

class DownloadCheckSetting : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)

public:
    static constexpr auto key = "setting_check_new_downloads";

    static DownloadCheckSetting& instance();
    explicit DownloadCheckSetting(PreferencesFile preferences = {}, QObject* parent = nullptr);

    bool enabled() const { return m_enabled; }
    // A value that cannot be stored is not taken; a snack bar says why.
    Q_INVOKABLE void setEnabled(bool value);

signals:
    void enabledChanged();

private:
    PreferencesFile m_preferences;
    bool m_enabled = false;
};
