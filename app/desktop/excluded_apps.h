#pragma once

#include "desktop/desktop_apps.h"
#include "platform/preferences_file.h"

#include <QObject>
#include <QProcess>
#include <QVariantList>

// The settings' apps outside the VPN: the installed applications the user chose, a launcher
// entry "APP (outside VPN)" for each in the user's application menu, and starting one with
// `pelmora-cli exclude`, which asks the tunnel service to move it out of the tunnel. Programs that
// already run outside stay there until they end: removing their app here moves nothing back.
class ExcludedApps : public QObject {
    Q_OBJECT
    // {"id", "name", "icon" (a file URL or empty), "chosen"} of every installed application.
    Q_PROPERTY(QVariantList available READ available NOTIFY appsChanged)
    // The chosen ones, alike.
    Q_PROPERTY(QVariantList chosen READ chosen NOTIFY appsChanged)
    Q_PROPERTY(int runningCount READ runningCount NOTIFY runningChanged)
    Q_PROPERTY(QString runningNote READ runningNote NOTIFY runningChanged)
    Q_PROPERTY(QString helpText READ helpText CONSTANT)

public:
    static constexpr auto chosenKey = "setting_apps_outside_vpn";
    // The launcher entries' file names start so (and so are left out of the list).
    static constexpr auto launcherPrefix = "com.brantlow.dovuvevude.outside-";

    static ExcludedApps& instance();
    // dataDirs: where applications are listed (DesktopApps::dataDirs()); the first holds the
    // launcher entries. cli: the pelmora-cli that starts a program outside.
    ExcludedApps(PreferencesFile preferences, QStringList dataDirs, QString cli, QObject* parent = nullptr);

    QVariantList available() const;
    QVariantList chosen() const;
    int runningCount() const { return m_running; }
    QString runningNote() const;
    static QString helpText();
    // "Firefox (outside VPN)"
    static QString launcherName(const QString& appName);
    // The launcher entry of an app: its name, icon and program started through cli.
    static QString launcherText(const DesktopApp& app, const QString& cliProgram);
    // pelmora-cli beside this program (installed), or in the build tree.
    static QString cliBesideApp();

    // Reads the applications again and asks what runs outside the VPN now.
    Q_INVOKABLE void refresh();
    // Chooses or drops an app: stored, and its launcher entry written or removed. A failure keeps
    // the old choice and shows "Could not save: " with the reason.
    Q_INVOKABLE void setChosen(const QString& id, bool chosen);
    // Starts the app outside the VPN; a refusal of the service shows as an error.
    Q_INVOKABLE void launch(const QString& id);

signals:
    void appsChanged();
    void runningChanged();

private:
    QString launcherPath(const QString& id) const;
    void writeLaunchers() const;
    void showFailure(const QString& text) const;
    void askRunning();

    PreferencesFile m_preferences;
    QStringList m_dataDirs;
    QString m_cli;
    QList<DesktopApp> m_apps;
    QStringList m_chosen;
    int m_running = 0;
};
