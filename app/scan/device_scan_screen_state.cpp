/*
 * Starts system and folder scans for the screen, follows their progress and turns the outcome into
 * the texts shown. Both kinds meet in runScan, which clears the last outcome, awaits the service
 * and stores either a result or the error flag; title, body, verdict and notes are worked out from
 * these on request. The coroutines can outlast the screen, so those that use it after an await
 * hold a QPointer and test it first. m_busy keeps a second scan from starting while one runs.
 */
#include "scan/device_scan_screen_state.h"

#include "navigation/navigator.h"
#include "platform/file_picker.h"
#include "scan/device_scan_service.h"
#include "scan/malware_db.h"
#include "scan/scan_log.h"
#include "scan/scan_types.h"
#include "scan/threat_reasons.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <algorithm>

namespace {

QCoro::Task<std::optional<QByteArray>> pickWithTheWindow() {
    return FilePicker::instance().pickNativeFolder();
}

// The Full Disk Access pane of the Privacy & Security settings.
void openAccessPane() {
    // Success means that the command was started, not that the pane is showing.
    if (!QProcess::startDetached(
            QStringLiteral("open"),
            {QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles")}))
        qCInfo(lcScan) << "the system settings could not be opened";
}

// The scans and the progress callback are made outside the coroutines: GCC 12 miscompiles a
// lambda's captures inside a coroutine body.
std::function<QCoro::Task<DeviceScanResult>(ScanProgress)> systemScanOf(DeviceScanService* service) {
    return [service](ScanProgress progress) { return service->scanSystem(std::move(progress)); };
}

std::function<QCoro::Task<DeviceScanResult>(ScanProgress)> folderScanOf(DeviceScanService* service,
                                                                        QByteArray path) {
    // The path is captured by value because the parameter is gone once this function returns.
    return [service, path](ScanProgress progress) {
        return service->scanNativeFolder(path, std::move(progress));
    };
}

// Counts as the reader's locale writes them (1,234 / 1.234).
QString shownNumber(qint64 count) {
    return QLocale().toString(qlonglong(count));
}

QString fileCount(qint64 count) {
    return count == 1 ? DeviceScanScreenState::tr("1 file")
                      : DeviceScanScreenState::tr("%1 files").arg(shownNumber(count));
}

} // namespace

// Wires the screen to the shared service and database and the platform's picker, wording and
// settings pane; the other constructor takes them as arguments, so they can be replaced.
DeviceScanScreenState::DeviceScanScreenState(QObject* parent)
    : DeviceScanScreenState(DeviceScanService::instance(), MalwareDb::instance(), pickWithTheWindow,
                            deviceScanWording(nativeDeviceScanPlatform()), openAccessPane, parent) {}

DeviceScanScreenState::DeviceScanScreenState(DeviceScanService& service, MalwareDb& db, FolderPick pickFolder,
                                             DeviceScanWording wording, SettingsOpener openSettings,
                                             QObject* parent)
    : QObject(parent)
    , m_service(service)
    , m_db(db)
    , m_pickFolder(std::move(pickFolder))
    , m_wording(std::move(wording))
    , m_openSettings(std::move(openSettings)) {
    // Access granted in the system's settings shows when the user comes back.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    // The connection has this screen as its context, so it ends when the screen is
                    // destroyed.
                    if (state == Qt::ApplicationActive) refreshAccess();
                });
    // Neither task is awaited: a QCoro task starts at once and runs on after its Task object is
    // dropped.
    refreshAccess();
    loadDatabase();
}

QCoro::Task<> DeviceScanScreenState::loadDatabase() {
    // The database outlives the screen; the screen may be gone when the load ends.
    MalwareDb* db = &m_db;
    try {
        // The order matters: when loading throws, the refresh is skipped. Nobody awaits this task,
        // so the failure is logged here and goes no further.
        co_await db->ensureLoaded();
        co_await db->refresh();
    } catch (const std::exception& failure) {
        qCInfo(lcScan) << "malware database not refreshed:" << failure.what();
    }
}

QCoro::Task<> DeviceScanScreenState::refreshAccess() {
    QPointer self = this;
    const bool access = co_await m_service.hasFullDiskAccess();
    // An empty optional equals neither true nor false, so the first answer is always announced,
    // even when it is false.
    if (!self || m_fullDiskAccess == access) co_return;
    m_fullDiskAccess = access;
    emit fullDiskAccessChanged();
}

QVariant DeviceScanScreenState::fullDiskAccessValue() const {
    // Until the first answer the value is an invalid QVariant, which keeps "not known yet" apart
    // from "no access".
    return m_fullDiskAccess ? QVariant(*m_fullDiskAccess) : QVariant();
}

void DeviceScanScreenState::primaryScan() {
    if (m_busy) return;
    // runScan sets m_busy before its first await, so the flag is up when this call returns and a
    // second press is turned away.
    systemScan();
}

QCoro::Task<> DeviceScanScreenState::systemScan() {
    QPointer self = this;
    co_await runScan(m_wording.systemLabel, false, systemScanOf(&m_service));
    // The screen may have closed during the scan, so self is tested before the access is asked
    // again.
    if (self) co_await self->refreshAccess();
}

void DeviceScanScreenState::scanFolder() {
    if (m_busy) return;
    pickAndScanFolder();
}

QCoro::Task<> DeviceScanScreenState::pickAndScanFolder() {
    QPointer self = this;
    std::optional<QByteArray> folder;
    try {
        // m_busy stays false while the picker is open, so the user can still start a system scan
        // meanwhile.
        folder = co_await m_pickFolder();
    } catch (const std::exception& failure) {
        qCInfo(lcScan) << "no folder to scan:" << failure.what();
        co_return;
    }
    // Covers a closed screen, a picker left without a choice, an empty path, and a scan begun
    // while the picker was open.
    if (!self || !folder || folder->isEmpty() || m_busy) co_return;
    co_await runScan(tr("this folder"), true, folderScanOf(&m_service, *folder));
}

// The arguments are taken by value so that they live in the coroutine's frame; a reference could
// dangle once the caller has moved on. Callers check m_busy beforehand, as it is not tested here.
QCoro::Task<> DeviceScanScreenState::runScan(QString label, bool folderScan, Scan scan) {
    QPointer self = this;
    // The old outcome is cleared in full before the first signal, so a slot that reads the state
    // never finds the last scan's result beside the new label.
    m_result.reset();
    m_error = false;
    m_done = 0;
    m_total = 0;
    m_label = label;
    m_folderResult = folderScan;
    // The actions let go of the last scan's threats together with m_result, so the two agree
    // during the new scan.
    m_threatActions->setThreats({});
    setBusy(true);
    emit resultChanged();
    emit progressChanged();
    // Held in a local because the members may be gone when the scan ends.
    std::optional<DeviceScanResult> result;
    try {
        result = co_await scan(progressCallback());
    } catch (const std::exception& failure) {
        qCInfo(lcScan) << "device scan failed:" << failure.what();
    }
    // A scan that ends after the screen has closed changes nothing.
    if (!self) co_return;
    m_result = std::move(result);
    // An empty result here means that the scan threw, so after a finished scan exactly one of
    // result and error is set.
    m_error = !m_result;
    m_threatActions->setThreats(m_result ? m_result->threats : QList<DeviceThreat>{});
    emit resultChanged();
    // Comes last, so that slots on busyChanged already find the outcome and the threats in place.
    setBusy(false);
}

ScanProgress DeviceScanScreenState::progressCallback() {
    QPointer self = this;
    // Reports that arrive after the screen has closed are dropped. The call has to come on the
    // screen's thread, since testing a QPointer does not hold off a deletion on another one.
    return [self](qint64 done, qint64 total) {
        if (self) self->onProgress(done, total);
    };
}

void DeviceScanScreenState::onProgress(qint64 done, qint64 total) {
    // A repeated pair sends no signal, so the bindings are not evaluated again for nothing.
    if (done == m_done && total == m_total) return;
    m_done = done;
    m_total = total;
    emit progressChanged();
}

void DeviceScanScreenState::setBusy(bool busy) {
    if (busy == m_busy) return;
    m_busy = busy;
    emit busyChanged();
}

void DeviceScanScreenState::openQuarantine() {
    Navigator::instance().open(Route::Quarantine);
}

void DeviceScanScreenState::openAccessSettings() {
    // Does nothing where the platform's wording has no access gate.
    if (m_wording.accessGate) m_openSettings();
}

QString DeviceScanScreenState::progressTitle() const {
    return tr("Scanning %1…").arg(m_label);
}

QString DeviceScanScreenState::progressCaption() const {
    // The total is 0 from the start of a scan until the first report that carries one.
    if (m_total < 1) return tr("Finding files…");
    return tr("%1 of %2 files checked").arg(shownNumber(m_done), shownNumber(m_total));
}

qreal DeviceScanScreenState::progressValue() const {
    if (m_total < 1) return 0;
    // 1 of 4 gives 0.25; the clamp keeps 5 of 4 at 1 instead of 1.25. The test above rules out a
    // division by zero.
    return std::clamp(qreal(m_done) / qreal(m_total), 0.0, 1.0);
}

QString DeviceScanScreenState::scanButtonLabel() const {
    // A failed scan leaves no result, so the button then reads "Scan now" again.
    return m_result ? tr("Scan again") : tr("Scan now");
}

QString DeviceScanScreenState::resultVerdict() const {
    // Before a first scan and during a running one there is neither result nor error, and the
    // verdict is empty. A failed scan gives "unknown", a finished one "clean" or "malicious".
    if (!m_result && !m_error) return QString();
    if (!m_result) return scanVerdictCode(ScanVerdict::unknown);
    return scanVerdictCode(m_result->clean() ? ScanVerdict::clean : ScanVerdict::malicious);
}

QString DeviceScanScreenState::resultTitle() const {
    if (m_error) return tr("Couldn't finish the scan");
    if (!m_result) return QString();
    if (m_result->clean()) return tr("No malware found");
    const qsizetype threats = m_result->threats.size();
    return threats == 1 ? tr("1 threat found") : tr("%1 threats found").arg(shownNumber(threats));
}

QString DeviceScanScreenState::resultBody() const {
    if (m_error) return tr("Please try again in a moment.");
    if (!m_result) return QString();
    if (m_result->clean()) {
        const QString checked = fileCount(m_result->filesChecked);
        // With 1200 files checked and 3 skipped, an English locale reads "Checked 1,200 files (3
        // skipped)."; with none skipped the bracket is left out.
        if (m_result->filesSkipped > 0)
            return tr("Checked %1 (%2 skipped). Nothing matched known malware — that's reassuring, though no "
                      "scan is a 100% guarantee.")
                .arg(checked, shownNumber(m_result->filesSkipped));
        return tr("Checked %1. Nothing matched known malware — that's reassuring, though no scan is a 100% "
                  "guarantee.")
            .arg(checked);
    }
    return tr("We checked %1 files and matched the following against known malware. Delete or quarantine "
              "them.")
        .arg(shownNumber(m_result->filesChecked));
}

QStringList DeviceScanScreenState::resultBullets() const {
    QStringList bullets;
    if (!m_result) return bullets;
    for (const DeviceThreat& threat : m_result->threats)
        bullets << threatLine(threat);
    return bullets;
}

QStringList DeviceScanScreenState::resultNotes() const {
    // The notes depend on the kind of scan that made the result, which m_folderResult keeps from
    // its start.
    return m_result ? deviceScanNotes(*m_result, m_folderResult, m_wording.accessGate) : QStringList();
}

QVariantList DeviceScanScreenState::resultNoteList() const {
    QVariantList list;
    if (!m_result) return list;
    for (const DeviceScanNote& note : deviceScanNoteList(*m_result, m_folderResult, m_wording.accessGate)) {
        // The kind goes out as a word; a plain note gives an empty string, and its list of paths
        // is empty too.
        const QString kind = note.kind == DeviceScanNote::Kind::folders ? QStringLiteral("folder")
                             : note.kind == DeviceScanNote::Kind::files ? QStringLiteral("file")
                                                                        : QString();
        list << QVariantMap{{QStringLiteral("heading"), note.heading},
                            {QStringLiteral("kind"), kind},
                            {QStringLiteral("paths"), note.paths}};
    }
    return list;
}

// Builds the notes in a fixed order: the cap, then folders, then files; a part with nothing to
// report adds none. Each note carries a heading with separate paths and a single line with the
// paths joined in.
std::vector<DeviceScanNote> deviceScanNoteList(const DeviceScanResult& result, bool folderScan,
                                               bool accessGate) {
    std::vector<DeviceScanNote> notes;
    if (result.capReached) {
        const QString cap =
            folderScan ? DeviceScanService::folderCapText() : DeviceScanService::systemCapText();
        notes.push_back({DeviceScanNote::Kind::plain, cap, cap, {}});
    }
    // With the access gate, blocked folders are left to showBlockedNote. One blocked and two
    // unreadable folders give two paths here with the gate and three without.
    QStringList unreadable = accessGate ? QStringList() : result.blockedFolders;
    unreadable += result.unreadableFolders;
    if (!unreadable.isEmpty())
        notes.push_back({DeviceScanNote::Kind::folders,
                         DeviceScanScreenState::tr("Some folders could not be read (no permission):"),
                         DeviceScanScreenState::tr("Some folders could not be read (no permission): %1")
                             .arg(unreadable.join(QStringLiteral(", "))),
                         unreadable});
    if (!result.unreadableFiles.isEmpty())
        notes.push_back(
            {DeviceScanNote::Kind::files,
             DeviceScanScreenState::tr("Some files could not be read, so they were not checked:"),
             DeviceScanScreenState::tr("Some files could not be read, so they were not checked: %1")
                 .arg(result.unreadableFiles.join(QStringLiteral(", "))),
             result.unreadableFiles});
    return notes;
}

// The same notes as plain text, one line each, so both forms stay in step.
QStringList deviceScanNotes(const DeviceScanResult& result, bool folderScan, bool accessGate) {
    QStringList notes;
    for (const DeviceScanNote& note : deviceScanNoteList(result, folderScan, accessGate))
        notes << note.line;
    return notes;
}

bool DeviceScanScreenState::showBlockedNote() const {
    // The counterpart of deviceScanNoteList, which leaves blocked folders out when there is a
    // gate.
    return m_wording.accessGate && m_result && !m_result->blockedFolders.isEmpty();
}
