// The threat card with every copy by its path and the actions on it, the questions they ask, and
// the quarantine screen with entries, its questions (restore, restore under a free name, delete
// for ever) and empty.
#include "tour.h"

#include "navigation/navigator.h"
#include "platform/file_picker.h"
#include "scan/device_scan_screen_state.h"
#include "scan/quarantine_screen_state.h"
#include "scan/quarantine_store.h"
#include "scan/threat_actions_state.h"
#include "ui/dialogs.h"
#include "ui/snack_bar.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

namespace {

// The standard antivirus test string: harmless, but scanners that follow the EICAR convention
// report it. The doubled backslash is C++ escaping and one reaches the file. The bytes must stay
// exact, or the copies made from it may no longer be detected.
const QByteArray eicar =
    QByteArrayLiteral("X5O!P%@AP[4\\PZX54(P^)7CC)7}$EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*");

// Made on first use and shared by the steps below. Being static, it is removed with its contents
// only at exit, so files written by one step are still there for the next.
QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// Creates the parent folders first, because QFile makes the file but not its folders. For
// "inbox/tmp/x.com" the cut at the last slash hands mkpath the folder ending in "inbox/tmp". A
// file already there is overwritten.
QString put(const QString& relative, const QByteArray& bytes) {
    const QString path = scratch().filePath(relative);
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw tour::TourError("cannot write " + path.toStdString());
    file.write(bytes);
    // QFile's destructor closes the file on return, which flushes it, so the caller can pass the
    // path on at once.
    return path;
}

// An empty stack, a page without the property and a state of another type all end as a null
// pointer and throw here, so callers use the result unchecked.
template <typename State> State* pageState() {
    auto* page = Navigator::instance().stackView()->property("currentItem").value<QQuickItem*>();
    auto* state = page ? page->property("screenState").value<State*>() : nullptr;
    if (!state) throw tour::TourError("the page on top has not the expected state");
    return state;
}

// Popping to the root first makes the expected depth known: the root and this page are 2, whatever
// an earlier step left open.
QCoro::Task<> openPage(tour::Tour& tour, Route::Name route) {
    Navigator::instance().popToRoot();
    Navigator::instance().open(route);
    co_await tour.waitFor([] { return Navigator::instance().depth() == 2; }, QStringLiteral("the page"));
    co_await tour.settle();
}

// No snack bar left over from what came before.
QCoro::Task<> snackBarsGone(tour::Tour& tour) {
    // One dismissal may not be enough if more bars are queued, so this repeats until none is
    // showing.
    while (SnackBar::instance().showing())
        SnackBar::instance().dismiss();
    co_await tour.settle();
}

// At the three sizes, each with the item scrolled into view.
QCoro::Task<> shotOf(tour::Tour& tour, QString name, QString objectName) {
    static constexpr QSize sizes[] = {tour::Tour::desktopSize, tour::Tour::minimumSize,
                                      tour::Tour::phoneSize};
    // Parallel to sizes: suffixes[i] names the picture taken at sizes[i], so both arrays and the
    // loop's 3 must change together.
    static constexpr const char* suffixes[] = {"-desktop", "-minimum", "-phone"};
    for (int i = 0; i < 3; ++i) {
        // GCC 12 destroys a co_await expression's temporaries twice: only named objects go in.
        const QSize size = sizes[i];
        const QString picture = name + QLatin1String(suffixes[i]);
        co_await tour.resize(size);
        // A new size can lay the page out afresh, so the item is scrolled to again after each
        // resize, once the layout has settled.
        co_await tour.settle(150);
        // Room above it for a section's heading.
        tour.scrollIntoView(objectName, 40);
        // Not shot, which would run through the three sizes itself and add its own suffixes.
        co_await tour.shotAsIs(picture);
    }
    const QSize desktop = tour::Tour::desktopSize;
    co_await tour.resize(desktop);
}

// The question on screen is shot, then answered.
// As a user answers: the dialog's own button.
void pressDialogButton(tour::Tour& tour, bool confirm) {
    // item() throws when no such button is found, so a question without it ends the step here.
    QQuickItem* button =
        tour.item(confirm ? QStringLiteral("confirmButton") : QStringLiteral("cancelButton"));
    // Emits the signal by name, so the button's own handler runs without a mouse event or a
    // position.
    QMetaObject::invokeMethod(button, "clicked");
}

// below: the item scrolled into view behind it; none for the page's top.
QCoro::Task<> askedAndAnswered(tour::Tour& tour, QString name, bool answer, QString below = {}) {
    co_await tour.waitFor([] { return Dialogs::instance().isOpen(); }, QStringLiteral("the question"));
    co_await tour.settle();
    if (below.isEmpty())
        co_await tour.shot(name);
    else
        co_await shotOf(tour, name, below);
    // Returns straight after the press, without waiting for the outcome. The caller must wait for
    // the action itself before it reads the state again.
    pressDialogButton(tour, answer);
}

// Both must hold: no action running and no question left open. The snack bars an action raised are
// then cleared, so they do not show in the next picture.
QCoro::Task<> actionsDone(tour::Tour& tour, ThreatActionsState* actions) {
    co_await tour.waitFor([actions] { return !actions->busy() && !Dialogs::instance().isOpen(); },
                          QStringLiteral("the action"));
    co_await snackBarsGone(tour);
}

} // namespace

// Scans a folder prepared here, then handles the finds one by one and finally all together. Each
// action follows one pattern: start it, shoot and confirm its question, and wait in actionsDone
// before the next one starts.
PELMORA_TOUR_STEP(470, "quarantine.threat-card", [](tour::Tour& tour) -> QCoro::Task<> {
    co_await openPage(tour, Route::DeviceScan);
    auto* state = pageState<DeviceScanScreenState>();
    const QString folder = scratch().filePath(QStringLiteral("inbox"));
    for (const char* name :
         {"inbox/invoice.com", "inbox/Archive/2026/December/scanned invoices/invoice copy.com",
          "inbox/old/invoice (1).com", "inbox/old/invoice (2).com", "inbox/tmp/x.com"})
        put(QString::fromLatin1(name), eicar);
    // The bytes of this script are plain. It is expected to be reported for where it lies, a
    // folder name the next step also uses with "Known-bad location".
    put(QStringLiteral("inbox/pelmora-indicator-test/run.sh"), "echo hi\n");
    // Asks for a folder through FilePicker. The step waits until that request is pending and then
    // answers it in code, so nobody has to work the dialog.
    state->scanFolder();
    co_await tour.waitFor([] { return FilePicker::instance().pending(); },
                          QStringLiteral("the folder dialog"));
    FilePicker::instance().complete(QUrl::fromLocalFile(folder));
    // The request is already answered; this only takes the dialog off the screen. Without such an
    // object the step simply goes on.
    if (QObject* dialog = tour.window()->findChild<QObject*>(QStringLiteral("folderDialog")))
        QMetaObject::invokeMethod(dialog, "close");
    co_await tour.waitFor([state] { return state->hasResult() && !state->busy(); },
                          QStringLiteral("the scan"), 60000);
    ThreatActionsState* actions = state->threatActions();
    // The five copies have the same bytes and count as one threat, the script as the other: 2
    // threats from 6 files.
    if (actions->threats().size() != 2) throw tour::TourError("the scan did not find the two threats");
    co_await tour.settle();
    co_await shotOf(tour, QStringLiteral("device-scan-threat-paths"), QStringLiteral("resultCard"));
    actions->expand(0);
    co_await tour.settle();
    co_await shotOf(tour, QStringLiteral("device-scan-threat-paths-expanded"), QStringLiteral("resultCard"));

    actions->quarantine(0, 0);
    co_await askedAndAnswered(tour, QStringLiteral("device-scan-confirm-quarantine"), true,
                              QStringLiteral("threatList"));
    co_await actionsDone(tour, actions);
    actions->remove(0, 1);
    co_await askedAndAnswered(tour, QStringLiteral("device-scan-confirm-delete"), true,
                              QStringLiteral("threatList"));
    co_await actionsDone(tour, actions);
    co_await shotOf(tour, QStringLiteral("device-scan-threat-handled"), QStringLiteral("resultCard"));
    actions->quarantineAll();
    co_await askedAndAnswered(tour, QStringLiteral("device-scan-confirm-quarantine-all"), true,
                              QStringLiteral("threatList"));
    co_await actionsDone(tour, actions);
    co_await shotOf(tour, QStringLiteral("device-scan-threat-all-quarantined"), QStringLiteral("resultCard"));
    Navigator::instance().popToRoot();
});

// Fills the store directly instead of by a scan, so the screen has entries even if the step before
// did not run. One entry is restored and the others deleted until the screen is empty.
PELMORA_TOUR_STEP(475, "quarantine.screen", [](tour::Tour& tour) -> QCoro::Task<> {
    // Whatever the steps before left, and two more.
    QuarantineStore store(QuarantineStore::defaultFolder());
    // The store takes the path as bytes; encodeName converts it to the encoding the system uses
    // for file names.
    store.add(QFile::encodeName(put(QStringLiteral("Downloads/setup-2.4.1.exe"), eicar)), {}, {},
              QStringLiteral("EICAR-Test-File"));
    store.add(QFile::encodeName(put(QStringLiteral("Downloads/pelmora-indicator-test/run.sh"), "echo hi\n")),
              {}, {}, QStringLiteral("Known-bad location"));
    co_await openPage(tour, Route::Quarantine);
    auto* state = pageState<QuarantineScreenState>();
    co_await tour.waitFor([state] { return state->loaded(); }, QStringLiteral("the quarantine"));
    // One entry is needed for the restore and one for the pictured deletion, hence at least 2.
    if (state->entries().size() < 2) throw tour::TourError("the quarantine holds too few files");
    co_await tour.settle();
    co_await tour.shot(QStringLiteral("quarantine-entries"));

    // The first one's place is taken again: restored under a free name beside it.
    const QVariantMap first = state->entries().first().toMap();
    // Opening for writing creates the file but not its folder, so the folder the entry came from
    // must still exist.
    QFile taken(first.value("path").toString());
    if (!taken.open(QIODevice::WriteOnly) || taken.write("a new download\n") < 0)
        throw tour::TourError("cannot take the first file's place");
    taken.close();
    state->restore(first.value("id").toString());
    // Two questions come in turn: whether to restore at all and then, as the place is taken,
    // whether to use another name.
    co_await askedAndAnswered(tour, QStringLiteral("quarantine-confirm-restore"), true);
    co_await askedAndAnswered(tour, QStringLiteral("quarantine-restore-as"), true);
    co_await tour.waitFor([state] { return !state->busy(); }, QStringLiteral("the restore"));

    // Read from the list as it is after the restore, not from the copy taken before it.
    const QString second = state->entries().first().toMap().value("id").toString();
    state->deleteForever(second);
    co_await askedAndAnswered(tour, QStringLiteral("quarantine-confirm-delete"), true);
    co_await tour.waitFor([state] { return !state->busy(); }, QStringLiteral("the deletion"));
    // The others go without pictures. Each round waits until the state is idle before the list is
    // read again, or the same entry could be asked about twice. The loop ends only because every
    // deletion shortens the list.
    while (!state->entries().isEmpty()) {
        state->deleteForever(state->entries().first().toMap().value("id").toString());
        co_await tour.waitFor([] { return Dialogs::instance().isOpen(); }, QStringLiteral("the question"));
        pressDialogButton(tour, true);
        co_await tour.waitFor([state] { return !state->busy(); }, QStringLiteral("the deletion"));
    }
    co_await snackBarsGone(tour);
    co_await tour.shot(QStringLiteral("quarantine-empty"));
    Navigator::instance().popToRoot();
});

// The settings' way to the quarantine and the switch of the download check.
PELMORA_TOUR_STEP(477, "quarantine.settings", [](tour::Tour& tour) -> QCoro::Task<> {
    co_await openPage(tour, Route::Settings);
    co_await snackBarsGone(tour);
    // shotOf rather than shot, because the row has to be scrolled to at each size.
    co_await shotOf(tour, QStringLiteral("settings-malware"), QStringLiteral("quarantineRow"));
    Navigator::instance().popToRoot();
});
