#pragma once

#include "platform/desktop.h"
#include "settings/update_service.h"
#include "ui/dialogs.h"
#include "vpn/kill_switch_toggle.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class SettingsStore;

// State of the settings page: the auto-connect switch as read when the page was made, the update
// check started here, the version line, and the links the rows open.
class SettingsScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The route table makes the settings page's state.")
    Q_PROPERTY(bool autoConnect READ autoConnect NOTIFY autoConnectChanged)
    Q_PROPERTY(KillSwitchToggle* killSwitch READ killSwitch CONSTANT)
    Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged)
    Q_PROPERTY(QString checkSubtitle READ checkSubtitle NOTIFY checkingChanged)
    Q_PROPERTY(QString versionText READ versionText NOTIFY versionTextChanged)
    Q_PROPERTY(QString aboutSubtitle READ aboutSubtitle NOTIFY versionTextChanged)
    Q_PROPERTY(QString rateSubtitle READ rateSubtitle CONSTANT)
    Q_PROPERTY(QString supportEmail READ supportEmail CONSTANT)
    Q_PROPERTY(QString footer READ footer CONSTANT)
    Q_PROPERTY(QUrl reviewUrl READ reviewUrl CONSTANT)
    Q_PROPERTY(QUrl supportUrl READ supportUrl CONSTANT)
    Q_PROPERTY(QUrl privacyUrl READ privacyUrl CONSTANT)
    Q_PROPERTY(QUrl termsUrl READ termsUrl CONSTANT)

public:
    // What the version text says until the package information has been read.
    static constexpr auto initialVersion = "1.0.0";

    // Reads the store's auto-connect value now, once.
    explicit SettingsScreenState(SettingsStore& store, QObject* parent = nullptr);
    SettingsScreenState();

    // Selection feedback, the new value shown at once, then stored.
    Q_INVOKABLE void setAutoConnect(bool value);
    // A tap on the row outside the switch.
    Q_INVOKABLE void toggleAutoConnect() { setAutoConnect(!m_autoConnect); }
    Q_INVOKABLE void shareApp();
    // Selection feedback, then the link goes to the URL opener.
    Q_INVOKABLE void openUrl(const QUrl& url);
    // One check at a time; the answer is a snack bar or the update dialog.
    Q_INVOKABLE void checkForUpdates();

    bool autoConnect() const { return m_autoConnect; }
    KillSwitchToggle* killSwitch() const { return m_killSwitch; }
    bool checking() const { return m_checking; }
    QString checkSubtitle() const;
    QString versionText() const { return m_versionText; }
    QString aboutSubtitle() const;
    QString rateSubtitle() const { return rateSubtitle(runningDesktop(), storeUrl()); }
    QString supportEmail() const;
    QString footer() const;
    QUrl reviewUrl() const { return reviewUrl(storeUrl()); }
    QUrl supportUrl() const;
    QUrl privacyUrl() const;
    QUrl termsUrl() const;

    static QString storeUrl();
    // The store page with "action=write-review" added to its query (before any fragment).
    static QUrl reviewUrl(const QString& storeUrl);
    static QString rateSubtitle(Desktop desktop, const QString& storeUrl);
    static QString shareText();
    static QString shareSubject();
    static QString upToDateText();
    // The dialog for a found update: "Later" or "Download".
    static Dialogs::Question updateQuestion(const UpdateStatus& status);

signals:
    void autoConnectChanged();
    void checkingChanged();
    void versionTextChanged();

private:
    void setChecking(bool checking);
    void readPackageInfo();
    QCoro::Task<> runCheck();

    SettingsStore& m_store;
    bool m_autoConnect;
    KillSwitchToggle* m_killSwitch = new KillSwitchToggle(this);
    bool m_checking = false;
    QString m_versionText = QString::fromLatin1(initialVersion);
};
