#pragma once

#include "platform/one_shot.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

// What the credentials dialog answers: the address to attach first (only when the account had
// none) and the new password.
struct Credentials {
    std::optional<QString> address;
    QString password;
};

// The dialog that sets a password, asking for an address too when the account has none. It
// answers once: the credentials, or nothing when it was cancelled.
class CredentialsDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The profile screen opens the credentials dialog.")
    Q_PROPERTY(bool needsEmail READ needsEmail CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString dialogError READ dialogError NOTIFY dialogErrorChanged)

public:
    static constexpr int minPasswordLength = 8;
    // The credentials, or nothing.
    using Answer = OneShot<std::optional<Credentials>>;

    explicit CredentialsDialogState(std::optional<QString> accountEmail, QObject* parent = nullptr);

    bool needsEmail() const { return m_needsEmail; }
    QString message() const;
    QString dialogError() const { return m_dialogError; }
    bool answered() const { return m_answered; }
    // Awaited by whoever opened the dialog.
    std::shared_ptr<Answer> answer() const { return m_answer; }

    // Checks the inputs (the address trimmed, the password as typed) and closes with them, or
    // shows what is wrong; the error stays until the next attempt.
    Q_INVOKABLE void save(const QString& email, const QString& password);
    // "Cancel", Escape or a tap outside: nothing.
    Q_INVOKABLE void cancel();

signals:
    void dialogErrorChanged();

private:
    void setDialogError(const QString& text);
    void finish(std::optional<Credentials> answer);

    std::optional<QString> m_accountEmail;
    bool m_needsEmail;
    QString m_dialogError;
    bool m_answered = false;
    std::shared_ptr<Answer> m_answer = Answer::create();
};
