/*
 * Validates what was typed into the credentials dialog and delivers its single answer. save()
 * stops at the first problem with an error text, or passes the credentials to finish(); cancel()
 * passes nothing. m_answered blocks both once an answer is out.
 */
#include "account/credentials_dialog_state.h"

#include "backend/brain.h"

#include <QCoreApplication>

namespace {

QString say(const char* text) {
    return QCoreApplication::translate("CredentialsDialog", text);
}

constexpr auto kAddBoth = QT_TRANSLATE_NOOP(
    "CredentialsDialog", "Add an email and a password so you can sign in on your other devices.");
constexpr auto kSetFor = QT_TRANSLATE_NOOP("CredentialsDialog", "Set a password for %1.");
constexpr auto kInvalidEmail = QT_TRANSLATE_NOOP("CredentialsDialog", "Enter a valid email address.");
constexpr auto kTooShort = QT_TRANSLATE_NOOP("CredentialsDialog", "Use a password of at least 8 characters.");

} // namespace

// An empty account address counts as none. m_needsEmail reads the member, not the moved-from
// parameter, so m_accountEmail must stay declared before it.
CredentialsDialogState::CredentialsDialogState(std::optional<QString> accountEmail, QObject* parent)
    : QObject(parent)
    , m_accountEmail(std::move(accountEmail))
    , m_needsEmail(!m_accountEmail || m_accountEmail->isEmpty()) {}

QString CredentialsDialogState::message() const {
    // The dereference relies on m_needsEmail being false only when m_accountEmail holds a value.
    return m_needsEmail ? say(kAddBoth) : say(kSetFor).arg(*m_accountEmail);
}

void CredentialsDialogState::save(const QString& email, const QString& password) {
    if (m_answered) return;
    const QString address = email.trimmed();
    if (m_needsEmail && !looksLikeEmail(address)) {
        setDialogError(say(kInvalidEmail));
        return;
    }
    // Characters, not UTF-16 units: a password of emoji is as long as it looks.
    if (password.toUcs4().size() < minPasswordLength) {
        // Four emoji can fill eight UTF-16 units but count as four here, so they are refused.
        setDialogError(say(kTooShort));
        return;
    }
    setDialogError({});
    // When the account already has an address, whatever came in as email is ignored and no address
    // is delivered.
    finish(Credentials{m_needsEmail ? std::optional<QString>(address) : std::nullopt, password});
}

void CredentialsDialogState::cancel() {
    if (!m_answered) finish(std::nullopt);
}

void CredentialsDialogState::setDialogError(const QString& text) {
    if (text == m_dialogError) return;
    m_dialogError = text;
    emit dialogErrorChanged();
}

void CredentialsDialogState::finish(std::optional<Credentials> answer) {
    m_answered = true;
    // The waiter resumes from the event loop, never from inside the dialog's own handler.
    m_answer->deliver(std::move(answer));
}
