// The account area's states: the dark web monitor's page while it loads, with the demo account's
// breaches and after a failed load, each outcome of the password check, the add sheet with its
// error; the account page, both of its confirmations and the credentials dialog with and without
// the address input.
#include "tour.h"

#include "account/add_email_sheet_state.h"
#include "account/credentials_dialog_state.h"
#include "account/password_checker_state.h"
#include "account/profile_screen_state.h"
#include "account/security_screen_state.h"
#include "backend/auth_client.h"
#include "backend/backend_client.h"
#include "backend/brain.h"
#include "database.h"
#include "dev_server.h"
#include "navigation/navigator.h"
#include "ui/dialogs.h"

#include <QCoroTask>
#include <QQuickItem>
#include <exception>

namespace {

using Status = PasswordCheckerState::Status;

// In the demo data's leaked list, and one that is not.
const QString kLeakedPassword = QStringLiteral("password");
const QString kUniquePassword = QStringLiteral("Vq7-tundra-mosaic-2207");

// Searches the page's whole object tree, since findChild descends through children by default, and
// throws when nothing carries the name. Callers can therefore hand the result straight to
// tour.type without a null check.
QQuickItem* part(QQuickItem* page, const QString& objectName) {
    auto* found = page->findChild<QQuickItem*>(objectName);
    if (!found) throw tour::TourError("the page has no " + objectName.toStdString());
    return found;
}

// Opens the route and reads the page's state from its "screenState" property. The caller's page
// pointer must not be null: it is written before the checks and dereferenced here.
template <typename State> State* openPage(Route::Name route, QQuickItem** page) {
    *page = Navigator::instance().open(route);
    // value<State*>() gives null when the property is missing or holds another type, so a page
    // that opened with the wrong state ends in the same error as one that did not open.
    auto* state = *page ? (*page)->property("screenState").value<State*>() : nullptr;
    if (!state) throw tour::TourError("the page opened without its state");
    return state;
}

// Waits for the load to end, however it ends: a failed load also stops loading(). The caller has
// to look at loadFailed() itself, and the error step relies on this to get past the wait.
QCoro::Task<> waitLoaded(tour::Tour& tour, SecurityScreenState* state) {
    co_await tour.waitFor([state] { return !state->loading(); }, QStringLiteral("the monitoring to load"));
}

PELMORA_TOUR_STEP(300, "account.security-loading", [](tour::Tour& tour) -> QCoro::Task<> {
    // The outage starts before the page opens, because opening the page is what starts the load;
    // begun later, the answer could already be in.
    tour::Outage outage(tour, tour::Outage::Unanswered);
    QQuickItem* page = nullptr;
    SecurityScreenState* state = openPage<SecurityScreenState>(Route::Security, &page);
    co_await tour.shot(QStringLiteral("security-loading"));
    // Checked after the shot, not before: if the load had ended while the image was being taken,
    // the image would not show the loading state.
    if (!state->loading()) throw tour::TourError("the monitoring loaded while the devserver held it");
    // The held load has to be released before the wait below, which would otherwise wait for an
    // answer that is still withheld.
    outage.end();
    co_await waitLoaded(tour, state);
    Navigator::instance().popToRoot();
});

PELMORA_TOUR_STEP(310, "account.security-hits", [](tour::Tour& tour) -> QCoro::Task<> {
    QQuickItem* page = nullptr;
    SecurityScreenState* state = openPage<SecurityScreenState>(Route::Security, &page);
    co_await waitLoaded(tour, state);
    // Both halves are needed. waitLoaded also returns after a failure, and a load that succeeds
    // with no breaches would give an image without the list the step is about.
    if (state->loadFailed() || state->hits().isEmpty())
        throw tour::TourError("the demo account's breaches did not show");
    co_await tour.shot(QStringLiteral("security-hits"));
    Navigator::instance().popToRoot();
});

PELMORA_TOUR_STEP(320, "account.security-error", [](tour::Tour& tour) -> QCoro::Task<> {
    tour::Outage outage(tour, tour::Outage::Unreachable);
    QQuickItem* page = nullptr;
    SecurityScreenState* state = openPage<SecurityScreenState>(Route::Security, &page);
    co_await waitLoaded(tour, state);
    // Ended after the load has finished, so the request cannot succeed halfway through; the page
    // keeps its failure, which the next line confirms before the shot.
    outage.end();
    if (!state->loadFailed()) throw tour::TourError("the monitoring loaded without a devserver");
    co_await tour.shot(QStringLiteral("security-error"));
    Navigator::instance().popToRoot();
});

// Types the text and waits for an outcome. A result or error left from an earlier check would end
// the wait at once, so the step empties the checker's text between checks. The text is taken by
// value because a coroutine keeps its own copy of such parameters while it is suspended.
QCoro::Task<> checkPassword(tour::Tour& tour, QQuickItem* page, PasswordCheckerState* checker, QString text) {
    tour.type(part(page, QStringLiteral("passwordField")), text);
    // An error ends the wait as well as a result, so a failed check reaches the caller's status
    // comparison instead of keeping the wait going.
    co_await tour.waitFor([checker] { return checker->result().has_value() || checker->checkError(); },
                          QStringLiteral("the password check"));
}

PELMORA_TOUR_STEP(330, "account.security-password", [](tour::Tour& tour) -> QCoro::Task<> {
    QQuickItem* page = nullptr;
    SecurityScreenState* state = openPage<SecurityScreenState>(Route::Security, &page);
    co_await waitLoaded(tour, state);
    PasswordCheckerState* checker = state->checker();

    co_await checkPassword(tour, page, checker, kLeakedPassword);
    if (checker->status() != Status::Leaked) throw tour::TourError("the leaked password was not found");
    co_await tour.shot(QStringLiteral("security-password-leaked"));
    checker->setText(QString());

    co_await checkPassword(tour, page, checker, kUniquePassword);
    if (checker->status() != Status::NotLeaked) throw tour::TourError("the unique password was found");
    co_await tour.shot(QStringLiteral("security-password-not-leaked"));
    checker->setText(QString());

    {
        // There is no end() call here: the outage is destroyed at the closing brace, ahead of the
        // wait for the check to end.
        tour::Outage outage(tour, tour::Outage::Unanswered);
        // Typed directly and not through checkPassword, which would wait for the very result or
        // error the outage holds back.
        tour.type(part(page, QStringLiteral("passwordField")), kLeakedPassword);
        co_await tour.waitFor([checker] { return checker->checking(); },
                              QStringLiteral("the check to start"));
        co_await tour.shot(QStringLiteral("security-password-checking"));
        if (!checker->checking()) throw tour::TourError("the check ended while the devserver held it");
    }
    // The released check is allowed to finish before the field is emptied and the page closed, so
    // it does not run on into the next step.
    co_await tour.waitFor([checker] { return !checker->checking(); }, QStringLiteral("the check to end"));
    checker->setText(QString());
    Navigator::instance().popToRoot();
});

PELMORA_TOUR_STEP(340, "account.security-add-sheet", [](tour::Tour& tour) -> QCoro::Task<> {
    QQuickItem* page = nullptr;
    SecurityScreenState* state = openPage<SecurityScreenState>(Route::Security, &page);
    co_await waitLoaded(tour, state);
    state->promptAddEmail();
    AddEmailSheetState* sheet = state->sheet();
    // sheet() is null while no sheet is open; the wait at the end of the step uses the same fact
    // to tell that it has closed.
    if (!sheet) throw tour::TourError("the add row opened no sheet");
    co_await tour.settle();
    co_await tour.shot(QStringLiteral("security-add-sheet"));
    // A space inside the address: the sheet refuses it.
    tour.type(part(page, QStringLiteral("sheetEmailField")), QStringLiteral("new user@breached.test"));
    tour.press(Qt::Key_Return);
    // Read straight after the key press with no wait between, so the step expects the refusal to
    // be made on the spot, without asking the backend.
    if (sheet->sheetError().isEmpty()) throw tour::TourError("the sheet took an address with a space");
    co_await tour.shot(QStringLiteral("security-add-sheet-error"));
    sheet->dismiss();
    co_await tour.waitFor([state] { return !state->sheet(); }, QStringLiteral("the sheet to close"));
    Navigator::instance().popToRoot();
});

PELMORA_TOUR_STEP(350, "account.profile", [](tour::Tour& tour) -> QCoro::Task<> {
    QQuickItem* page = nullptr;
    // The returned state is not used, but openPage still throws if the page came up without it.
    openPage<ProfileScreenState>(Route::Profile, &page);
    co_await tour.shot(QStringLiteral("profile"));
    Navigator::instance().popToRoot();
});

// Asks through the page's action, saves the question and dismisses it.
QCoro::Task<> shotConfirmation(tour::Tour& tour, ProfileScreenState* state,
                               void (ProfileScreenState::*action)(), QString name) {
    (state->*action)();
    // Without this check a missing question would go unnoticed, and the image would show the bare
    // page under the confirmation's name.
    if (!Dialogs::instance().isOpen()) throw tour::TourError("no question for " + name.toStdString());
    co_await tour.shot(name);
    co_await tour.dismissDialog();
    co_await tour.settle();
    // The session must outlive the dismissal. It is looked at after settling, and a lost one is
    // reported here under the question's name, not later as a puzzling failure in a step that
    // needs the user signed in.
    if (!Brain::instance().currentSession()) throw tour::TourError(name.toStdString() + " was taken as yes");
}

PELMORA_TOUR_STEP(360, "account.profile-confirmations", [](tour::Tour& tour) -> QCoro::Task<> {
    QQuickItem* page = nullptr;
    ProfileScreenState* state = openPage<ProfileScreenState>(Route::Profile, &page);
    co_await tour.settle();
    co_await shotConfirmation(tour, state, &ProfileScreenState::signOut,
                              QStringLiteral("profile-confirm-log-out"));
    co_await shotConfirmation(tour, state, &ProfileScreenState::deleteAccount,
                              QStringLiteral("profile-confirm-delete"));
    Navigator::instance().popToRoot();
});

// needsEmail is what the caller expects, not a setting: the dialog decides from the account
// whether to ask for an address. To change the outcome, change the account first, as the
// credentials step does with setDemoAddress.
QCoro::Task<> shotCredentials(tour::Tour& tour, bool needsEmail, QString name) {
    QQuickItem* page = nullptr;
    ProfileScreenState* state = openPage<ProfileScreenState>(Route::Profile, &page);
    co_await tour.settle();
    state->setupCredentials();
    CredentialsDialogState* dialog = state->credentials();
    if (!dialog) throw tour::TourError("no credentials dialog opened");
    if (dialog->needsEmail() != needsEmail)
        throw tour::TourError(name.toStdString() +
                              ": the dialog asks for the address when it should not, or the other way round");
    co_await tour.shot(name);
    // Cancelled, not submitted, so the account gets no credentials and the dialog can be opened
    // again for the second image.
    dialog->cancel();
    co_await tour.waitFor([state] { return !state->credentials(); }, QStringLiteral("the dialog to close"));
    Navigator::instance().popToRoot();
}

// Puts the demo account's address in the devserver's database (or takes it off) and has the app
// read its user again.
QCoro::Task<> setDemoAddress(tour::Tour& tour, QVariant address) {
    // The user's id picks the row to update, so a signed-in user is required; the other accounts
    // in the database keep their addresses.
    const std::optional<User> user = Brain::instance().currentUser();
    if (!user) throw tour::TourError("the tour is signed out");
    devserver::Database database(tour.server().dataDir() + QStringLiteral("/devserver.sqlite3"));
    database.exec(QStringLiteral("UPDATE users SET email = ?1 WHERE id = ?2"), {address, user->id});
    // The database was changed behind the app's back. Until the session is refreshed the app would
    // go on with the address it read earlier, and the dialog would follow that.
    co_await Brain::instance().client().auth().refreshSession();
}

PELMORA_TOUR_STEP(370, "account.credentials", [](tour::Tour& tour) -> QCoro::Task<> {
    co_await shotCredentials(tour, false, QStringLiteral("profile-credentials"));
    co_await setDemoAddress(tour, QVariant());
    // The address goes back whether or not the dialog could be saved.
    std::exception_ptr failure;
    // The failure is stored because C++ does not allow co_await inside a catch handler, and
    // putting the address back needs one. The handler takes exceptions of any type, so the
    // restoring runs in each case.
    try {
        // Confirms that the refresh really took the address off, so a failure here is told apart
        // from a dialog that asks for the wrong fields.
        if (Brain::instance().currentEmail()) throw tour::TourError("the account kept its address");
        co_await shotCredentials(tour, true, QStringLiteral("profile-credentials-address"));
    } catch (...) {
        failure = std::current_exception();
    }
    co_await setDemoAddress(tour, tour.server().demoEmail());
    // Rethrown after the address is back, so the step still fails with its first error. If
    // restoring throws, that error is the one reported.
    if (failure) std::rethrow_exception(failure);
});

} // namespace
