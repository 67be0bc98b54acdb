// The protection screens' states: Threat Protection (off, protecting, waiting for the VPN, saving),
// the scanner with each tool and each result, a scan link run, and the device scan idle, finding
// files, part way, clean, with an EICAR hit, with folders it cannot read, after the file cap and
// failing.
#include "tour.h"

#include "home/home_screen_state.h"
#include "navigation/navigator.h"
#include "platform/deep_links.h"
#include "platform/file_picker.h"
#include "scan/device_scan_screen_state.h"
#include "scan/device_scan_service.h"
#include "scan/scanner_screen_state.h"
#include "scan/shared_scan.h"
#include "threat/threat_protection_screen_state.h"
#include "ui/icons.h"
#include "vpn/vpn_connection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

namespace {

// The doubled backslash is a C++ escape, so the bytes hold a single one. Virus scanners detect
// this harmless test text by its exact bytes, so one changed character would make the file count
// as plain text.
const QByteArray eicar =
    QByteArrayLiteral("X5O!P%@AP[4\\PZX54(P^)7CC)7}$EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*");

// Made at the first call and removed with its contents when the program exits normally. The steps
// below share it, so each keeps to names of its own. "gone.exe" and "missing" must stay uncreated,
// as two shots need a path that leads nowhere.
QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// Makes the parent folders first, because QFile does not. The path needs a slash: without one,
// lastIndexOf() gives -1, left(-1) returns the whole path, and a folder would take the file's
// name. An existing file is replaced, and the file is closed on return, so a scan may read it
// straight away.
void put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw tour::TourError("cannot write " + path.toStdString());
    file.write(bytes);
}

// Read by property name, since the stack view is a QML item; null when nothing is on the stack.
QQuickItem* topPage() {
    return Navigator::instance().stackView()->property("currentItem").value<QQuickItem*>();
}

// value<State*>() gives null for an object of another type, so this also throws when a different
// page is on top. Call it after openPage() has finished, and again for each page opened.
template <typename State> State* pageState() {
    QQuickItem* page = topPage();
    auto* state = page ? page->property("screenState").value<State*>() : nullptr;
    if (!state) throw tour::TourError("the page on top has not the expected state");
    return state;
}

// Going back to the root first is what makes depth 2 mean "root plus this page". Opened on top of
// another page, the new one would make the depth 3 and the wait would not be met. args is taken by
// value, so the coroutine has its own copy after it suspends.
QCoro::Task<> openPage(tour::Tour& tour, Route::Name route, QVariantMap args) {
    Navigator::instance().popToRoot();
    Navigator::instance().open(route, args);
    co_await tour.waitFor([] { return Navigator::instance().depth() == 2; }, QStringLiteral("the page"));
    co_await tour.settle();
}

// toggle() flips whatever state the tunnel is in, so a connect or disconnect under way must end
// before the state is compared. If the tunnel is already as wanted, nothing is toggled and the
// second wait is met at once.
QCoro::Task<> setTunnel(tour::Tour& tour, bool connected) {
    auto* home = qobject_cast<HomeScreenState*>(tour.homeState());
    if (!home) throw tour::TourError("no home screen");
    VpnConnection* connection = home->connection();
    co_await tour.waitFor([connection] { return !connection->isBusy(); }, QStringLiteral("a settled tunnel"));
    if (connection->isConnected() != connected) connection->toggle();
    co_await tour.waitFor(
        [connection, connected] { return !connection->isBusy() && connection->isConnected() == connected; },
        QStringLiteral("the tunnel"));
}

// Brings the tunnel and then the setting to the wanted state, whatever the step before left, and
// saves the page. The page is opened afresh each time, so its state is fetched again too.
QCoro::Task<> threatShot(tour::Tour& tour, bool connected, bool enabled, QString name) {
    co_await setTunnel(tour, connected);
    co_await openPage(tour, Route::ThreatProtection, QVariantMap());
    auto* state = pageState<ThreatProtectionScreenState>();
    co_await tour.waitFor([state] { return state->enabled().has_value() && !state->saving(); },
                          QStringLiteral("the switch"));
    // The wait above makes this dereference valid: enabled() is an optional, empty until the
    // setting is known. toggle() flips the setting, so it runs just when the two differ; with true
    // wanted and true set, no save is made.
    if (*state->enabled() != enabled) {
        state->toggle();
        co_await tour.waitFor([state] { return !state->saving(); }, QStringLiteral("the save"));
    }
    co_await tour.settle();
    co_await tour.shot(name);
}

// Both conditions count: scanner.tools runs check after check on one page, and hasResult() alone
// does not tell which check the result came from. The verdict is not compared with the name; the
// picture shows it.
QCoro::Task<> scannerResult(tour::Tour& tour, ScannerScreenState* state, QString name) {
    co_await tour.waitFor([state] { return state->hasResult() && !state->busy(); },
                          QStringLiteral("a result"));
    co_await tour.settle();
    co_await tour.shot(name);
}

// Picks the folder through the window's own dialog, answered as a user would.
QCoro::Task<> scanFolder(tour::Tour& tour, DeviceScanScreenState* state, QString folder, QString name) {
    // Waiting for !busy() would not do, because that already holds before the folder is picked.
    // The flag records that busy changed and came back to false. It is shared with the signal
    // handler, so it outlives this coroutine if a wait throws while the handler is still
    // connected.
    const auto ended = std::make_shared<bool>(false);
    const QMetaObject::Connection watch =
        QObject::connect(state, &DeviceScanScreenState::busyChanged, state, [state, ended] {
            // The signal also comes when the scan starts; that change must not count as the end.
            if (!state->busy()) *ended = true;
        });
    // Not awaited: the call leaves a request pending in the file picker, which the lines below
    // answer.
    state->scanFolder();
    co_await tour.waitFor([] { return FilePicker::instance().pending(); },
                          QStringLiteral("the folder dialog"));
    // The answer goes straight to the picker and not through the dialog, so the dialog is still to
    // be closed. If the window has no object of that name, the closing is skipped.
    FilePicker::instance().complete(QUrl::fromLocalFile(folder));
    if (QObject* dialog = tour.window()->findChild<QObject*>(QStringLiteral("folderDialog")))
        QMetaObject::invokeMethod(dialog, "close");
    // GCC 12 destroys a co_await expression's temporaries twice: the predicate holds only a pointer.
    const bool* done = ended.get();
    co_await tour.waitFor([done] { return *done; }, QStringLiteral("the scan"), 60000);
    // device-scan.states runs four scans on one state, so each call takes its own handler away
    // again.
    QObject::disconnect(watch);
    co_await tour.settle();
    co_await tour.shot(name);
}

// Part way through hashing: the total is known and some files, not all, are checked.
bool partWay(const DeviceScanScreenState* state) {
    // With a total of 128, the counts 0 and 128 both fail and 1 to 127 pass, as long as the scan
    // is busy. The check for a total above 0 rules out the time before the total is known.
    return state->busy() && state->total() > 0 && state->done() > 0 && state->done() < state->total();
}

// Any size other than desktopSize counts as the phone: "device-scan-collecting" becomes
// "device-scan-collecting-desktop" or "device-scan-collecting-phone".
QString sized(const QString& name, QSize size) {
    return name + (size == tour::Tour::desktopSize ? QStringLiteral("-desktop") : QStringLiteral("-phone"));
}

// Returns at once when no scan runs. Its limit is three times the one in scanFolder(), as the
// large files take longer to hash.
QCoro::Task<> scanEnded(tour::Tour& tour, DeviceScanScreenState* state) {
    co_await tour.waitFor([state] { return !state->busy(); }, QStringLiteral("the scan to end"), 180000);
}

// Files of the largest size the scan hashes, as holes: no disk is used, yet each takes its time.
void putLarge(const QString& folder, int count) {
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        // The number is padded to at least two digits, not cut to two: 7 gives backup-07.iso and
        // 127 gives backup-127.iso, so names stay distinct past 99.
        QFile file(folder + QStringLiteral("/backup-%1.iso").arg(i, 2, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly) || !file.resize(DeviceScanService::sizeLimit))
            throw tour::TourError("cannot make " + file.fileName().toStdString());
    }
}

// Gives the folders back their owner's access when it goes, so that the scratch folder can be removed.
struct FolderLock {
    // May hold files as well as folders; device-scan.unreadable-files puts files in it. Fill it
    // before the first path is locked, so that a throw half way still unlocks those done. The
    // paths are unlocked in list order, so an outer folder would have to come before one inside
    // it.
    QStringList folders;
    ~FolderLock() {
        for (const QString& folder : folders)
            QFile::setPermissions(folder,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

// One folder lies directly in the tree and the other a level down, under "archive", which stays
// readable. The scan has to go into a subfolder to meet the second.
QStringList lockedFolders(const QString& tree) {
    return {tree + QStringLiteral("/private"), tree + QStringLiteral("/archive/2023")};
}

// Built outside the coroutines: GCC 12 mishandles braced lists inside a coroutine body.
QList<std::pair<QString, QString>> messages() {
    return {
        {QStringLiteral("final notice: pay the customs fee by bitcoin, otp inside"),
         QStringLiteral("scanner-message-scam")},
        {QStringLiteral("you've won a prize"), QStringLiteral("scanner-message-possible")},
        {QStringLiteral("See you at the tomato market on Sunday"), QStringLiteral("scanner-message-clean")}};
}

// The last path is not written by any step, which gives the scanner a file it cannot open.
QList<std::pair<QString, QString>> fileChecks(const QString& bad, const QString& fine) {
    return {{bad, QStringLiteral("scanner-file-malware")},
            {fine, QStringLiteral("scanner-file-clean")},
            {scratch().filePath(QStringLiteral("gone.exe")), QStringLiteral("scanner-file-failed")}};
}

// The scanner page takes its work as a map inside a map: "request" holds "kind" and "value".
// Opening the page with it starts the check, so scanner.files calls no check method itself.
QVariantMap fileRequest(const QString& path) {
    const QVariantMap request{{QStringLiteral("kind"), QStringLiteral("file")},
                              {QStringLiteral("value"), path}};
    return {{QStringLiteral("request"), request}};
}

// The keys here are "type" and "value", while fileRequest() uses "kind" and "value"; the two forms
// are not interchangeable.
SharedItem sharedMessage() {
    return {{QStringLiteral("type"), QStringLiteral("message")},
            {QStringLiteral("value"), QStringLiteral("URGENT: verify your account at bit.ly/x")}};
}

// Each unreadable path on a line of its own with its kind's icon, cut in the middle, never wrapped.
// Items a Repeater makes are found through the visual tree only.
void collectNamed(QQuickItem* item, const QString& name, QList<QQuickItem*>& found) {
    // Goes depth first, parent before children, and tests the starting item too. Hidden items are
    // collected as well, so callers that care must check visibility. Matches are added to found,
    // which is not cleared first.
    if (item->objectName() == name) found << item;
    for (QQuickItem* child : item->childItems())
        collectNamed(child, name, found);
}

// The first match in tree order, or null. Names are compared whole, so a search for
// "unreadablePathText" from a row named "unreadablePath" does not return the row itself.
QQuickItem* namedChild(QQuickItem* item, const QString& name) {
    QList<QQuickItem*> found;
    collectNamed(item, name, found);
    return found.isEmpty() ? nullptr : found.first();
}

// Every visible row must have the given icon and a single line cut in the middle, even a row whose
// path is not in paths. After that each of paths must be among the rows; further rows are allowed.
void checkPathLines(tour::Tour& tour, const QStringList& paths, const QString& glyph) {
    QStringList shown;
    QList<QQuickItem*> rows;
    collectNamed(tour.window()->contentItem(), QStringLiteral("unreadablePath"), rows);
    for (QQuickItem* row : std::as_const(rows)) {
        // isVisible() is also false when a parent is hidden, so rows in a closed part of the page
        // are left out and cannot satisfy the check.
        if (!row->isVisible()) continue;
        auto* text = namedChild(row, QStringLiteral("unreadablePathText"));
        auto* icon = namedChild(row, QStringLiteral("unreadablePathIcon"));
        if (!text || !icon || icon->property("text").toString() != glyph)
            throw tour::TourError("an unreadable path without its icon");
        if (text->property("lineCount").toInt() != 1 || text->property("elide").toInt() != Qt::ElideMiddle)
            throw tour::TourError("an unreadable path that is not one line cut in the middle");
        // The text property keeps the full path even when the line is drawn shortened, so the
        // comparison below works on whole paths.
        shown << text->property("text").toString();
    }
    for (const QString& path : paths)
        if (!shown.contains(path))
            throw tour::TourError("the unreadable path " + path.toStdString() + " is not listed");
}

} // namespace

// The order matters for what is left behind: the last shot turns protection on again after
// "threat-off" and leaves the tunnel down.
PELMORA_TOUR_STEP(400, "threat.states", [](tour::Tour& tour) -> QCoro::Task<> {
    co_await threatShot(tour, false, true, QStringLiteral("threat-connect-vpn"));
    co_await threatShot(tour, true, true, QStringLiteral("threat-protecting"));
    co_await threatShot(tour, true, false, QStringLiteral("threat-off"));
    co_await threatShot(tour, false, true, QStringLiteral("threat-back-on"));
    Navigator::instance().popToRoot();
});

// The main button while the switch is saved: the devserver holds the save until both sizes are
// taken, then answers it.
PELMORA_TOUR_STEP(405, "threat.saving", [](tour::Tour& tour) -> QCoro::Task<> {
    co_await setTunnel(tour, true);
    co_await openPage(tour, Route::ThreatProtection, QVariantMap());
    auto* state = pageState<ThreatProtectionScreenState>();
    co_await tour.waitFor([state] { return state->enabled().has_value() && !state->saving(); },
                          QStringLiteral("the switch"));
    // Protection has to be on before the held save, because that save flips it and the check
    // further down expects it to have become off.
    if (*state->enabled() != true) {
        state->toggle();
        co_await tour.waitFor([state] { return !state->saving(); }, QStringLiteral("the save"));
    }
    {
        // The outage lasts as long as this block. The toggle must come inside it, or the save
        // could be answered before the picture is taken; leaving the block lets the answer
        // through.
        tour::Outage outage(tour, tour::Outage::Unanswered);
        state->toggle();
        co_await tour.waitFor([state] { return state->saving(); }, QStringLiteral("the save to start"));
        co_await tour.shot(QStringLiteral("threat-saving"));
        // Looked at again after the shot, so that a save that ended meanwhile fails the step
        // instead of leaving a picture of the wrong state.
        if (!state->saving()) throw tour::TourError("the save ended while the devserver held it");
    }
    co_await tour.waitFor([state] { return !state->saving(); }, QStringLiteral("the held save"));
    // An empty optional does not equal false, so this also throws when the setting is unknown
    // after the save.
    if (state->enabled() != false) throw tour::TourError("the held save did not turn Threat Protection off");
    state->toggle();
    co_await tour.waitFor([state] { return !state->saving() && state->enabled() == true; },
                          QStringLiteral("Threat Protection on again"));
    Navigator::instance().popToRoot();
});

// One page serves the whole step, so the shots of the empty link, file and message tools come
// before any input is given to that tool. The links use names reserved for examples and tests.
PELMORA_TOUR_STEP(410, "scanner.tools", [](tour::Tour& tour) -> QCoro::Task<> {
    co_await openPage(tour, Route::Scanner, QVariantMap());
    auto* state = pageState<ScannerScreenState>();
    co_await tour.shot(QStringLiteral("scanner-link"));
    state->setLinkInput(QStringLiteral("https://downloads.example/eicar.com"));
    state->checkLink();
    co_await scannerResult(tour, state, QStringLiteral("scanner-link-dangerous"));
    state->setLinkInput(QStringLiteral("https://tracker.test/"));
    state->checkLink();
    co_await scannerResult(tour, state, QStringLiteral("scanner-link-suspicious"));
    state->setLinkInput(QStringLiteral("https://example.org/"));
    state->checkLink();
    co_await scannerResult(tour, state, QStringLiteral("scanner-link-clean"));
    state->selectTool(ScannerScreenState::File);
    co_await tour.shot(QStringLiteral("scanner-file"));
    state->selectTool(ScannerScreenState::Message);
    co_await tour.shot(QStringLiteral("scanner-message"));
    // Kept in a local for the whole loop: text and name refer into this list and are still used
    // after the coroutine suspends.
    const QList<std::pair<QString, QString>> checks = messages();
    for (const auto& [text, name] : checks) {
        state->setMessageInput(text);
        state->checkMessage();
        co_await scannerResult(tour, state, name);
    }
    Navigator::instance().popToRoot();
});

PELMORA_TOUR_STEP(420, "scanner.files", [](tour::Tour& tour) -> QCoro::Task<> {
    const QString bad = scratch().filePath(QStringLiteral("eicar.com"));
    const QString fine = scratch().filePath(QStringLiteral("notes.pdf"));
    put(bad, eicar);
    put(fine, "plain text\n");
    const QList<std::pair<QString, QString>> checks = fileChecks(bad, fine);
    for (const auto& [path, name] : checks) {
        // Opening the page anew for each path gives each check a state of its own, with no result
        // left from the file before.
        const QVariantMap args = fileRequest(path);
        co_await openPage(tour, Route::Scanner, args);
        co_await scannerResult(tour, pageState<ScannerScreenState>(), name);
    }
    Navigator::instance().popToRoot();
});

PELMORA_TOUR_STEP(430, "scanner.scan-link", [](tour::Tour& tour) -> QCoro::Task<> {
    Navigator::instance().popToRoot();
    // The item must be on offer before the link is delivered, since the link itself carries no
    // message. The link opens the page, so openPage() is not used; the return to the root above
    // makes depth 2 show that the page came.
    SharedScan::instance().offer(sharedMessage());
    DeepLinks::instance().deliver(QUrl(QStringLiteral("dovuvevude://scan")));
    co_await tour.waitFor([] { return Navigator::instance().depth() == 2; },
                          QStringLiteral("the scanner page"));
    co_await scannerResult(tour, pageState<ScannerScreenState>(), QStringLiteral("scanner-scan-link"));
    Navigator::instance().popToRoot();
});

PELMORA_TOUR_STEP(440, "device-scan.states", [](tour::Tour& tour) -> QCoro::Task<> {
    co_await openPage(tour, Route::DeviceScan, QVariantMap());
    auto* state = pageState<DeviceScanScreenState>();
    // Access is an optional, empty until it has been looked up; the idle shot waits so that it
    // shows the settled page.
    co_await tour.waitFor([state] { return state->fullDiskAccess().has_value(); }, QStringLiteral("access"));
    co_await tour.shot(QStringLiteral("device-scan-idle"));
    const QString clean = scratch().filePath(QStringLiteral("clean"));
    for (int i = 0; i < 3; ++i)
        put(clean + QStringLiteral("/run%1.sh").arg(i), "echo " + QByteArray::number(i) + "\n");
    // An empty file among the clean ones, so that the scan also meets a size of zero.
    put(clean + QStringLiteral("/empty.sh"), {});
    co_await scanFolder(tour, state, clean, QStringLiteral("device-scan-clean"));
    const QString infected = scratch().filePath(QStringLiteral("infected"));
    put(infected + QStringLiteral("/eicar.com"), eicar);
    // The content is an ordinary command; what sets this file apart from the clean ones is the
    // name of its folder.
    put(infected + QStringLiteral("/pelmora-indicator-test/run.sh"), "echo hi\n");
    co_await scanFolder(tour, state, infected, QStringLiteral("device-scan-threats"));
    const QString big = scratch().filePath(QStringLiteral("big"));
    // The <= makes 6001 files, one more than 6000. They are spread over 50 folders by remainder:
    // number 57 becomes d7/f57.sh and number 6000 becomes d0/f6000.sh. Each holds its own number,
    // so no two have the same content.
    for (int i = 0; i <= 6000; ++i)
        put(big + QStringLiteral("/d%1/f%2.sh").arg(i % 50).arg(i), QByteArray::number(i));
    co_await scanFolder(tour, state, big, QStringLiteral("device-scan-cap"));
    // Nothing creates this folder, so the scan has no folder to read and ends in the error state.
    co_await scanFolder(tour, state, scratch().filePath(QStringLiteral("missing")),
                        QStringLiteral("device-scan-error"));
    Navigator::instance().popToRoot();
});

// A scan of this computer while it finds files and part way through checking them. The tour's home
// is the scanned home: its Documents hold large files, so that checking them takes a while, and
// many folders, so that finding them does too.
PELMORA_TOUR_STEP(450, "device-scan.progress", [](tour::Tour& tour) -> QCoro::Task<> {
    const QString documents = qEnvironmentVariable("HOME") + QStringLiteral("/Documents");
    putLarge(documents, 128);
    for (int i = 0; i < 4000; ++i)
        QDir().mkpath(documents + QStringLiteral("/archive/%1").arg(i));
    co_await openPage(tour, Route::DeviceScan, QVariantMap());
    auto* state = pageState<DeviceScanScreenState>();
    QElapsedTimer clock;
    // The predicate below gets this pointer, so it reads the running clock, which is started again
    // for each size.
    const QElapsedTimer* started = &clock;
    for (const QSize size : {tour::Tour::desktopSize, tour::Tour::phoneSize}) {
        co_await tour.resize(size);
        // The desktop pass leaves its scan running after the part-way shot. It has to end before
        // the phone pass starts one of its own.
        co_await scanEnded(tour, state);
        state->primaryScan();
        clock.start();
        // There is no co_await since primaryScan(), so the state must already be busy and still
        // finding files when that call returns.
        if (!state->busy() || !state->progressIndeterminate())
            throw tour::TourError("the scan did not start by finding files");
        // Shot again while it still finds files, up to the moment the moving bar is well inside
        // its track: the last shot taken stands.
        for (qint64 last = -1; state->busy() && state->progressIndeterminate() && last < 400;) {
            // Read before the shot, so it is the earliest moment the picture can show. A shot
            // begun at 385 is followed by another at 425 or later, and that one ends the loop,
            // being past 400.
            last = clock.elapsed();
            tour.shotNow(sized(QStringLiteral("device-scan-collecting"), size));
            const qint64 next = last + 40;
            co_await tour.waitFor(
                [state, started, next] {
                    // The second condition ends the wait when the files are found before the 40
                    // have passed; the loop then stops without a shot of the wrong phase.
                    return started->elapsed() >= next || !state->progressIndeterminate();
                },
                QStringLiteral("the scan to find files"));
        }
        // Also met when the scan is over, so that a scan too quick to catch reaches the error
        // below instead of using up the whole time limit.
        co_await tour.waitFor([state] { return partWay(state) || !state->busy(); },
                              QStringLiteral("the scan to be part way"), 180000);
        if (!partWay(state)) throw tour::TourError("the scan ended before it was saved part way");
        // Taken with no co_await after the partWay() check, so the scan's state has no turn of the
        // event loop in which to move on.
        tour.shotNow(sized(QStringLiteral("device-scan-in-progress"), size));
    }
    // The files must stay until the scan has read them. The removal that follows takes the whole
    // Documents folder, not just what this step made, so HOME has to be the tour's own folder.
    co_await scanEnded(tour, state);
    QDir(documents).removeRecursively();
    Navigator::instance().popToRoot();
});

// Folders of mode 000 in the picked folder: the scan checks the rest and names them.
PELMORA_TOUR_STEP(460, "device-scan.unreadable", [](tour::Tour& tour) -> QCoro::Task<> {
    co_await openPage(tour, Route::DeviceScan, QVariantMap());
    auto* state = pageState<DeviceScanScreenState>();
    const QString tree = scratch().filePath(QStringLiteral("projects"));
    put(tree + QStringLiteral("/build.sh"), "make\n");
    put(tree + QStringLiteral("/tools/deploy.sh"), "rsync -a out/ host:\n");
    FolderLock lock;
    lock.folders = lockedFolders(tree);
    for (const QString& folder : lock.folders) {
        // Written before the folder is locked, as nothing can be created in it afterwards.
        put(folder + QStringLiteral("/notes.sh"), "echo\n");
        if (!QFile::setPermissions(folder, QFileDevice::Permissions()))
            throw tour::TourError("cannot lock " + folder.toStdString());
        // A user such as root reads folders whatever their mode. The step stops here with that
        // reason, where the scan would otherwise find nothing unreadable.
        if (QDir(folder).isReadable())
            throw tour::TourError("a folder of mode 000 stays readable: this user reads every folder");
    }
    co_await scanFolder(tour, state, tree, QStringLiteral("device-scan-unreadable"));
    if (state->resultNotes().isEmpty()) throw tour::TourError("the scan named no unreadable folder");
    // The note alone does not say which folders were named, so the rows are compared with the
    // locked paths, each with the folder icon.
    checkPathLines(tour, lock.folders, Icons::folder());
    Navigator::instance().popToRoot();
});

// Files of mode 000 in the picked folder: the scan checks the rest and names the files it could not read.
PELMORA_TOUR_STEP(465, "device-scan.unreadable-files", [](tour::Tour& tour) -> QCoro::Task<> {
    co_await openPage(tour, Route::DeviceScan, QVariantMap());
    auto* state = pageState<DeviceScanScreenState>();
    const QString tree = scratch().filePath(QStringLiteral("downloads"));
    put(tree + QStringLiteral("/notes.pdf"), "%PDF-1.4\n");
    FolderLock lock;
    // One file directly in the tree and one in a subfolder. Their folders stay readable, so the
    // scan can list both files and fails on opening them.
    lock.folders = {tree + QStringLiteral("/installer.sh"), tree + QStringLiteral("/old/backup.tar")};
    for (const QString& file : lock.folders) {
        put(file, "locked\n");
        if (!QFile::setPermissions(file, QFileDevice::Permissions()))
            throw tour::TourError("cannot lock " + file.toStdString());
        // Tries a real open, since a privileged user could still read a file of mode 000.
        if (QFile(file).open(QIODevice::ReadOnly))
            throw tour::TourError("a file of mode 000 stays readable: this user reads every file");
    }
    co_await scanFolder(tour, state, tree, QStringLiteral("device-scan-unreadable-files"));
    if (state->resultNotes().isEmpty()) throw tour::TourError("the scan named no unreadable file");
    checkPathLines(tour, lock.folders, Icons::file());
    Navigator::instance().popToRoot();
});
