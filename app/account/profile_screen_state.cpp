/*
 * Runs signing out, account deletion and credential setup as coroutines that may outlive the
 * screen. The invokable methods start a task and return; the task asks the user, awaits the
 * backend and reports through Notices or Navigator. After an await it tests a QPointer before
 * touching the screen, while calls on the Brain and VpnService singletons need no such test. Busy
 * flags guard against a second run and feed the bindings.
 */
#include "account/profile_screen_state.h"

#include "account/credentials_dialog_state.h"
#include "backend/brain.h"
#include "navigation/navigator.h"
#include "platform/app_settings.h"
#include "platform/feedback.h"
#include "platform/log.h"
#include "platform/notices.h"
#include "platform/url_opener.h"
#include "ui/dialogs.h"
#include "vpn/vpn_service.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>
#include <memory>

namespace {

QString say(const char* text) {
    return QCoreApplication::translate("ProfileScreen", text);
}

constexpr auto kNoAddress = QT_TRANSLATE_NOOP("ProfileScreen", "—");
constexpr auto kCancel = QT_TRANSLATE_NOOP("ProfileScreen", "Cancel");
constexpr auto kLogOutTitle = QT_TRANSLATE_NOOP("ProfileScreen", "Log out?");
constexpr auto kLogOutMessage =
    QT_TRANSLATE_NOOP("ProfileScreen", "You'll need to sign in again to use Pelmora VPN on this device.");
constexpr auto kLogOut = QT_TRANSLATE_NOOP("ProfileScreen", "Log out");
constexpr auto kDeleteTitle = QT_TRANSLATE_NOOP("ProfileScreen", "Delete your account?");
constexpr auto kDeleteMessage = QT_TRANSLATE_NOOP(
    "ProfileScreen",
    "This permanently deletes your Pelmora VPN account and all associated data, and signs you out on this "
    "device. This can't be undone.");
constexpr auto kDelete = QT_TRANSLATE_NOOP("ProfileScreen", "Delete");
constexpr auto kDeleteFailed = QT_TRANSLATE_NOOP(
    "ProfileScreen", "Could not delete your account. Check your connection and try again, or email %1.");
constexpr auto kDeleted = QT_TRANSLATE_NOOP("ProfileScreen", "Your account has been deleted.");
constexpr auto kPasswordSet =
    QT_TRANSLATE_NOOP("ProfileScreen", "Password set — you can now sign in with email + password.");
constexpr auto kEmailInUse = QT_TRANSLATE_NOOP(
    "ProfileScreen", "That email is already linked to another account. Use a different one.");
constexpr auto kSaveFailed = QT_TRANSLATE_NOOP("ProfileScreen", "Couldn't save that. Please try again.");

} // namespace

ProfileScreenState::ProfileScreenState(QObject* parent)
    : QObject(parent) {
    // A new address (set here or elsewhere) arrives with the user-updated event.
    connect(&Brain::instance(), &Brain::authStateChanged, this, &ProfileScreenState::emailChanged);
}

ProfileScreenState::~ProfileScreenState() {
    // The dialog belongs to the waiting action, which then finds the screen gone.
    if (m_credentials) m_credentials->cancel();
}

QString ProfileScreenState::email() const {
    const std::optional<QString> address = Brain::instance().currentEmail();
    return address && !address->isEmpty() ? *address : say(kNoAddress);
}

QString ProfileScreenState::supportEmail() const {
    return AppSettings::instance().supportEmail();
}

QUrl ProfileScreenState::supportMailLink(const QString& supportAddress) {
    // arg() fills the lowest-numbered marker, here %1; each %20 also counts as a marker but is
    // higher, so the escaped spaces survive. A second arg() call would overwrite them.
    return QUrl(QStringLiteral("mailto:%1?subject=Pelmora%20VPN%20support").arg(supportAddress));
}

// This setter and the two below signal real changes only, so repeating a value does not make the
// bindings read again.
void ProfileScreenState::setSigningOut(bool value) {
    if (value == m_signingOut) return;
    m_signingOut = value;
    emit signingOutChanged();
}

void ProfileScreenState::setDeleting(bool value) {
    if (value == m_deleting) return;
    m_deleting = value;
    emit deletingChanged();
}

void ProfileScreenState::setSavingCredentials(bool value) {
    if (value == m_savingCredentials) return;
    m_savingCredentials = value;
    emit savingCredentialsChanged();
}

void ProfileScreenState::openSettings() {
    Feedback::instance().lightImpact();
    Navigator::instance().open(Route::Settings);
}

void ProfileScreenState::openSupport() {
    Feedback::instance().selectionClick();
    UrlOpener::instance().openUrl(supportMailLink(supportEmail()));
}

QCoro::Task<> ProfileScreenState::stopTunnel() {
    try {
        co_await VpnService::instance().disconnect();
    } catch (const std::exception& failure) {
        qCInfo(lcAccount) << "the tunnel did not confirm its stop:"
                          << failure.what(); // the session ends regardless
    }
}

void ProfileScreenState::signOut() {
    // The discarded QCoro task starts at once: the guard runs and the question is put inside this
    // call, the rest follows once the user has answered.
    signOutTask();
}

QCoro::Task<> ProfileScreenState::signOutTask() {
    if (m_signingOut) co_return;
    QPointer self = this;
    Feedback::instance().lightImpact();
    const Dialogs::Question question{say(kLogOutTitle), say(kLogOutMessage), say(kCancel), say(kLogOut),
                                     Dialogs::Accent};
    const std::optional<bool> answer = co_await Dialogs::instance().ask(question);
    // The answer has three forms: true goes on, while false and no answer both differ from true
    // and leave the session as it was.
    if (!self || answer != true) co_return;
    setSigningOut(true);
    // Confirmed: the tunnel stops and the session ends even if the screen goes meanwhile.
    co_await stopTunnel();
    // No pointer test is needed before this: stopTunnel() is static and Brain a singleton, so
    // neither touches the screen.
    co_await Brain::instance().signOut();
    if (!self) co_return;
    Navigator::instance().popToRoot();
}

void ProfileScreenState::deleteAccount() {
    deleteAccountTask();
}

QCoro::Task<> ProfileScreenState::deleteAccountTask() {
    if (m_deleting) co_return;
    QPointer self = this;
    Feedback::instance().lightImpact();
    const Dialogs::Question question{say(kDeleteTitle), say(kDeleteMessage), say(kCancel), say(kDelete),
                                     Dialogs::Destructive};
    const std::optional<bool> answer = co_await Dialogs::instance().ask(question);
    if (!self || answer != true) co_return;
    // Raised only after the confirmation and lowered only on failure, so that the user can try
    // again; after a success it stays up.
    setDeleting(true);
    co_await stopTunnel();
    try {
        co_await Brain::instance().deleteAccount();
    } catch (const std::exception& failure) {
        // Logged before the pointer test, so a failure leaves a trace even when the screen has
        // gone and no notice is shown.
        qCInfo(lcAccount) << "account deletion failed:" << failure.what();
        if (!self) co_return;
        setDeleting(false);
        Notices::instance().tellFailure(say(kDeleteFailed).arg(supportEmail()));
        co_return;
    }
    if (!self) co_return;
    Notices::instance().tell(say(kDeleted));
    Navigator::instance().popToRoot();
}

void ProfileScreenState::setupCredentials() {
    setupCredentialsTask();
}

QCoro::Task<> ProfileScreenState::setupCredentialsTask() {
    // Two stages, two guards: m_credentials covers the open dialog, m_savingCredentials the
    // requests after it.
    if (m_savingCredentials || m_credentials) co_return;
    QPointer self = this;
    Feedback::instance().lightImpact();
    const std::optional<QString> address = Brain::instance().currentEmail();
    // Owned here, so that it outlives a screen that goes away while it is open.
    const auto dialog =
        std::make_unique<CredentialsDialogState>(address && !address->isEmpty() ? address : std::nullopt);
    // The dialog has no parent and is handed to QML through a property; marking it as C++-owned
    // keeps the JavaScript garbage collector from deleting what the unique_ptr will delete.
    QJSEngine::setObjectOwnership(dialog.get(), QJSEngine::CppOwnership);
    // The shared answer is held separately, so what is awaited does not depend on the dialog's own
    // lifetime.
    const auto reply = dialog->answer();
    m_credentials = dialog.get();
    emit credentialsChanged();
    const std::optional<Credentials> answer = co_await *reply;
    if (!self) co_return;
    // Withdrawn from QML while the object still exists; the unique_ptr frees it only when this
    // task ends.
    m_credentials = nullptr;
    emit credentialsChanged();
    if (!answer) co_return;

    setSavingCredentials(true);
    try {
        // The address goes first: if attaching it throws, setPassword() is not reached and one
        // failure notice covers the whole save.
        if (answer->address && !answer->address->isEmpty())
            co_await Brain::instance().attachEmail(*answer->address);
        co_await Brain::instance().setPassword(answer->password);
    } catch (const BrainException& refusal) {
        if (!self) co_return;
        setSavingCredentials(false);
        // One refusal has its own wording: email_in_use asks for a different address, and other
        // codes get the general text.
        Notices::instance().tellFailure(
            say(refusal.error() == QLatin1String("email_in_use") ? kEmailInUse : kSaveFailed));
        co_return;
    } catch (const std::exception&) {
        if (!self) co_return;
        setSavingCredentials(false);
        Notices::instance().tellFailure(say(kSaveFailed));
        co_return;
    }
    if (!self) co_return;
    setSavingCredentials(false);
    Notices::instance().tell(say(kPasswordSet));
    // Sent after a password-only save too; the bindings then simply read the same address again.
    emit emailChanged();
}
