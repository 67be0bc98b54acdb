/*
 * Runs the quarantine's list, restore and delete for a screen. Each store call runs on a worker
 * thread through runStore, which opens its own store and turns exceptions into an Outcome, while
 * the coroutines wait and then change the screen's members. restore and deleteForever find the
 * entry, ask, act, report by a notice and load the list again, with m_busy set from the question
 * to the end of that load. The screen may be destroyed during a wait, so the coroutines look at a
 * QPointer to it before they touch a member again.
 */
#include "scan/quarantine_screen_state.h"

#include "platform/notices.h"
#include "scan/native_path.h"
#include "scan/quarantine_exception.h"
#include "scan/quarantine_store.h"
#include "scan/quarantine_texts.h"
#include "scan/threat_reasons.h"

#include <QCoro/QCoroFuture>
#include <QLocale>
#include <QPointer>
#include <QVariantMap>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QCoro::Task<std::optional<bool>> askWithTheWindow(const Dialogs::Question& question) {
    return Dialogs::instance().ask(question);
}

// What a store call answered, or its refusal. Made outside the coroutines: GCC 12 miscompiles a
// lambda's captures inside a coroutine body, and destroys a co_await expression's temporaries
// twice, so the coroutines pass only named objects by reference.
template <typename T> struct Outcome {
    // Set when the call returned, whatever it returned; empty when it was refused or failed.
    std::optional<T> value;
    QString refusal;
    QString error;
    QByteArray suggestion;
};

// The lambda takes copies of action and folder, since the references may be gone by the time the
// worker runs it. The store's constructor can throw too, so it stands inside the try.
template <typename T>
QFuture<Outcome<T>> runStore(const std::function<T(QuarantineStore&)>& action, const QString& folder) {
    return QtConcurrent::run([action, folder]() -> Outcome<T> {
        try {
            QuarantineStore store(folder.isEmpty() ? QuarantineStore::defaultFolder() : folder);
            return {action(store), {}, {}, {}};
        } catch (const QuarantineException& refusal) {
            return {std::nullopt, refusal.toString(), refusal.error(), refusal.suggestion()};
        } catch (const std::exception& failure) {
            return {std::nullopt, QuarantineTexts::failed(QString::fromLocal8Bit(failure.what())), {}, {}};
        }
    });
}

std::function<QList<QuarantineEntry>(QuarantineStore&)> listing() {
    return [](QuarantineStore& store) { return store.entries(); };
}

std::function<QByteArray(QuarantineStore&)> restoring(QString id, std::optional<QByteArray> target) {
    return [id, target](QuarantineStore& store) { return store.restore(id, target); };
}

// The true only gives Outcome a value to hold, as a std::optional cannot hold void; a failed
// remove arrives as an exception.
std::function<bool(QuarantineStore&)> deleting(QString id) {
    return [id](QuarantineStore& store) {
        store.remove(id);
        return true;
    };
}

} // namespace

QuarantineScreenState::QuarantineScreenState(QObject* parent)
    : QuarantineScreenState({}, askWithTheWindow, parent) {}

QuarantineScreenState::QuarantineScreenState(QString folder, Ask ask, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
    , m_ask(std::move(ask)) {
    // The task is not awaited: a QCoro task starts at once and goes on after its Task object is
    // gone. The screen shows loaded as false until it ends.
    load();
}

QString QuarantineScreenState::emptyText() const {
    return tr(
        "Nothing in quarantine. Files you quarantine after a scan are kept here, unable to run, until you "
        "restore or delete them.");
}

QString QuarantineScreenState::intro() const {
    return tr("Quarantined files are kept in a private folder where they cannot run. Restore one only if you "
              "are sure it is safe.");
}

QVariantList QuarantineScreenState::entries() const {
    QVariantList rows;
    for (const QuarantineEntry& entry : m_entries) {
        // The date is kept in UTC and turned into local time only for display.
        rows.append(QVariantMap{
            {"id", entry.id},
            {"title", scan::displayPath(scan::nativeBasename(entry.originalPath))},
            {"reason", ThreatReasons::shown(entry.reason)},
            {"path", entry.path()},
            {"date",
             tr("Quarantined %1").arg(QLocale().toString(entry.date.toLocalTime(), QLocale::ShortFormat))}});
    }
    return rows;
}

// The pointer leads into m_entries and holds only until the next load replaces the list.
const QuarantineEntry* QuarantineScreenState::find(const QString& id) const {
    for (const QuarantineEntry& entry : m_entries) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

void QuarantineScreenState::setBusy(bool busy) {
    if (m_busy == busy) return;
    m_busy = busy;
    emit busyChanged();
}

void QuarantineScreenState::reload() {
    load();
}

QCoro::Task<> QuarantineScreenState::load() {
    QPointer self = this;
    const std::function<QList<QuarantineEntry>(QuarantineStore&)> list = listing();
    const Outcome<QList<QuarantineEntry>> listed = co_await runStore(list, m_folder);
    if (!self) co_return;
    // A refused listing leaves no rows and sets the problem text, so empty() stays false and the
    // screen does not claim that the quarantine holds nothing.
    m_entries = listed.value.value_or(QList<QuarantineEntry>{});
    m_problem = listed.refusal;
    m_loaded = true;
    emit entriesChanged();
}

void QuarantineScreenState::restore(const QString& id) {
    const QuarantineEntry* entry = find(id);
    // restoreEntry runs up to its first wait before it returns, so busy is already set when a
    // second click gets here.
    if (m_busy || !entry) return;
    restoreEntry(*entry);
}

void QuarantineScreenState::deleteForever(const QString& id) {
    const QuarantineEntry* entry = find(id);
    if (m_busy || !entry) return;
    deleteEntry(*entry);
}

QCoro::Task<> QuarantineScreenState::restoreEntry(const QuarantineEntry entry) {
    QPointer self = this;
    setBusy(true);
    const Dialogs::Question question{
        tr("Restore this file?"),
        tr("%1 will be put back at %2. It was found to be malware: open it only if you are sure it is safe.")
            .arg(entry.name, entry.path()),
        tr("Cancel"), tr("Restore"), Dialogs::Destructive};
    std::optional<bool> yes = co_await m_ask(question);
    if (!self) co_return;
    std::optional<QByteArray> target;
    // Runs once for each place tried. If report.pdf is taken, the store suggests "report (1).pdf";
    // if that is taken as well by the time the user agrees, the next suggestion is built from it,
    // "report (1) (1).pdf". A dismissed question gives no value, which ends the loop like a
    // refusal.
    while (yes == true) {
        const std::function<QByteArray(QuarantineStore&)> action = restoring(entry.id, target);
        const Outcome<QByteArray> restored = co_await runStore(action, m_folder);
        if (!self) co_return;
        if (restored.value) {
            Notices::instance().tell(tr("Restored to %1.").arg(scan::displayPath(*restored.value)));
            break;
        }
        // Without a suggestion another name would not help, so the refusal is shown and the loop
        // ends.
        if (restored.suggestion.isEmpty()) {
            Notices::instance().tellFailure(restored.refusal);
            break;
        }
        // The place is taken: offer the free name beside it.
        target = restored.suggestion;
        const Dialogs::Question instead{
            tr("A file is already there"),
            tr("%1 Restore it as %2 instead?").arg(restored.refusal, scan::displayPath(*target)),
            tr("Cancel"), tr("Restore as %1").arg(scan::displayPath(scan::nativeBasename(*target))),
            Dialogs::Destructive};
        yes = co_await m_ask(instead);
        if (!self) co_return;
    }
    // Also after a cancel or a failure, since the manifest may have changed while the question was
    // open.
    co_await load();
    // Cleared only after the new list is in, so that no restore or delete starts from a row that
    // is already out of date.
    if (self) setBusy(false);
}

QCoro::Task<> QuarantineScreenState::deleteEntry(const QuarantineEntry entry) {
    QPointer self = this;
    setBusy(true);
    const Dialogs::Question question{
        tr("Delete for ever?"),
        tr("%1, found at %2, will be deleted. This cannot be undone.").arg(entry.name, entry.path()),
        tr("Cancel"), tr("Delete for ever"), Dialogs::Destructive};
    const std::optional<bool> yes = co_await m_ask(question);
    if (!self) co_return;
    if (yes == true) {
        const std::function<bool(QuarantineStore&)> action = deleting(entry.id);
        const Outcome<bool> deleted = co_await runStore(action, m_folder);
        if (!self) co_return;
        // Tests that there is a value, not what it is.
        if (deleted.value)
            Notices::instance().tell(tr("Deleted for ever."));
        else
            Notices::instance().tellFailure(deleted.refusal);
    }
    co_await load();
    if (self) setBusy(false);
}
