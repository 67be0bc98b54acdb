#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class CredentialsDialogState;

// The account screen: the signed-in address, deleting the account, setting a password (with an
// address first when the account has none), the settings, a mail to support and logging out.
// It never shows the sign-in screen itself: once the session has gone the app root does.
class ProfileScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The route table makes the profile screen's state.")
    Q_PROPERTY(QString email READ email NOTIFY emailChanged)
    Q_PROPERTY(QString supportEmail READ supportEmail CONSTANT)
    Q_PROPERTY(bool signingOut READ signingOut NOTIFY signingOutChanged)
    Q_PROPERTY(bool deleting READ deleting NOTIFY deletingChanged)
    Q_PROPERTY(bool savingCredentials READ savingCredentials NOTIFY savingCredentialsChanged)
    Q_PROPERTY(CredentialsDialogState* credentials READ credentials NOTIFY credentialsChanged)

public:
    explicit ProfileScreenState(QObject* parent = nullptr);
    ~ProfileScreenState() override;

    // The account's address, or "—" when it has none.
    QString email() const;
    QString supportEmail() const;
    bool signingOut() const { return m_signingOut; }
    bool deleting() const { return m_deleting; }
    bool savingCredentials() const { return m_savingCredentials; }
    // The open credentials dialog, or null.
    CredentialsDialogState* credentials() const { return m_credentials; }

    // The mail link of "Help & support".
    static QUrl supportMailLink(const QString& supportAddress);

    Q_INVOKABLE void signOut();
    Q_INVOKABLE void deleteAccount();
    Q_INVOKABLE void setupCredentials();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void openSupport();

signals:
    void emailChanged();
    void signingOutChanged();
    void deletingChanged();
    void savingCredentialsChanged();
    void credentialsChanged();

private:
    QCoro::Task<> signOutTask();
    QCoro::Task<> deleteAccountTask();
    QCoro::Task<> setupCredentialsTask();
    // Stops the tunnel and waits; a failure does not stop what follows.
    static QCoro::Task<> stopTunnel();
    void setSigningOut(bool value);
    void setDeleting(bool value);
    void setSavingCredentials(bool value);

    bool m_signingOut = false;
    bool m_deleting = false;
    bool m_savingCredentials = false;
    CredentialsDialogState* m_credentials = nullptr;
};
