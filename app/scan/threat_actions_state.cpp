/*
 * Carries out quarantine and delete on the paths of a scan's threats and builds the rows to show.
 * The public calls check the busy flag and the indices, then start a coroutine that asks, runs the
 * file work on a pool thread through act and records the outcome in m_rows. After each wait a
 * coroutine goes on only if the object still exists and m_generation is unchanged, because
 * setThreats replaces m_rows.
 */
#include "scan/threat_actions_state.h"

#include "platform/notices.h"
#include "scan/folder_reveal.h"
#include "scan/quarantine_exception.h"
#include "scan/quarantine_store.h"
#include "scan/quarantine_texts.h"
#include "scan/threat_file.h"
#include "scan/threat_reasons.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QVariantMap>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QCoro::Task<std::optional<bool>> askWithTheWindow(const Dialogs::Question& question) {
    return Dialogs::instance().ask(question);
}

// The refusal's text, or nothing when the action was done. Made outside the coroutines: GCC 12
// miscompiles a lambda's captures inside a coroutine body, and destroys a co_await expression's
// temporaries twice, so the coroutines pass only named objects by reference.
QFuture<std::optional<QString>> runCaught(const std::function<void()>& action) {
    // The action is captured by copy, so the pool thread does not depend on the caller's
    // reference. Both handlers turn the exception into text, which leaves the awaiting coroutine a
    // plain value to test.
    return QtConcurrent::run([action]() -> std::optional<QString> {
        try {
            action();
            return std::nullopt;
        } catch (const QuarantineException& refusal) {
            return refusal.toString();
        } catch (const std::exception& failure) {
            return QuarantineTexts::failed(QString::fromLocal8Bit(failure.what()));
        }
    });
}

// Everything is captured by value because the action runs on another thread, while setThreats may
// replace the rows. The store is also created there, when the action runs.
std::function<void()> quarantineAction(QString folder, DeviceThreat threat, QByteArray path) {
    return [folder, threat, path] {
        QuarantineStore(folder.isEmpty() ? QuarantineStore::defaultFolder() : folder)
            .add(path, threat.sha256, threat.name, threat.reason);
    };
}

std::function<void()> deleteAction(QString sha256, QByteArray path) {
    return [sha256, path] { quarantine::deleteThreatFile(path, sha256); };
}

} // namespace

QString threatLine(const DeviceThreat& threat) {
    return ThreatActionsState::tr("%1 — %2").arg(threat.name, ThreatReasons::shown(threat.reason));
}

ThreatActionsState::ThreatActionsState(QString quarantineFolder, Ask ask, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(quarantineFolder))
    , m_ask(ask ? std::move(ask) : Ask(askWithTheWindow)) {}

// Raising the generation makes a coroutine still waiting end without touching the new rows. It
// then skips its own setBusy(false) too, so the flag is cleared here. File work already started is
// not cancelled.
void ThreatActionsState::setThreats(const QList<DeviceThreat>& threats) {
    ++m_generation;
    m_busy = false;
    m_rows.clear();
    // done runs parallel to nativePaths, one entry per path; the index checks and the loops rely
    // on equal lengths.
    for (const DeviceThreat& threat : threats)
        m_rows.append({threat, QList<Done>(threat.nativePaths.size(), Done::no), false});
    emit changed();
}

QVariantList ThreatActionsState::threats() const {
    QVariantList rows;
    for (const Row& row : m_rows) {
        const QStringList paths = row.threat.paths();
        // Collapsed, five paths give shown = 3 and "and 2 more"; with three paths or fewer nothing
        // is hidden and the "more" text stays empty.
        const qsizetype shown = row.expanded ? paths.size() : std::min<qsizetype>(paths.size(), shownPaths);
        QVariantList items;
        for (qsizetype i = 0; i < shown; ++i) {
            const Done done = row.done[i];
            items.append(QVariantMap{{"index", int(i)},
                                     {"text", paths[i]},
                                     {"done", done != Done::no},
                                     {"status", done == Done::quarantined ? tr("Quarantined")
                                                : done == Done::deleted   ? tr("Deleted")
                                                                          : QString()}});
        }
        rows.append(QVariantMap{
            {"line", threatLine(row.threat)},
            {"more", shown < paths.size() ? tr("and %1 more").arg(paths.size() - shown) : QString()},
            {"paths", items}});
    }
    return rows;
}

// False while an action runs, for an empty result, and once every path has been dealt with.
bool ThreatActionsState::canQuarantineAll() const {
    if (m_busy) return false;
    for (const Row& row : m_rows) {
        if (row.done.contains(Done::no)) return true;
    }
    return false;
}

// Besides the bounds, this demands a path still pending, so one already quarantined or deleted
// cannot be acted on again.
bool ThreatActionsState::valid(int threat, int path) const {
    return threat >= 0 && threat < m_rows.size() && path >= 0 && path < m_rows[threat].done.size() &&
           m_rows[threat].done[path] == Done::no;
}

void ThreatActionsState::setBusy(bool busy) {
    m_busy = busy;
    emit changed();
}

void ThreatActionsState::expand(int threat) {
    // Expanding is one way: only a new result collapses the row again.
    if (threat < 0 || threat >= m_rows.size() || m_rows[threat].expanded) return;
    m_rows[threat].expanded = true;
    emit changed();
}

void ThreatActionsState::showInFolder(int threat, int path) {
    // Checks bounds only, unlike valid(), so a path already dealt with can still be shown.
    if (threat < 0 || threat >= m_rows.size() || path < 0 || path >= m_rows[threat].threat.nativePaths.size())
        return;
    FolderReveal::instance().show(m_rows[threat].threat.nativePaths[path]);
}

void ThreatActionsState::quarantine(int threat, int path) {
    // A QCoro task starts running at once, so m_busy is already set when quarantineOne first
    // suspends, and a second click is refused here.
    if (m_busy || !valid(threat, path)) return;
    quarantineOne(threat, path);
}

void ThreatActionsState::remove(int threat, int path) {
    if (m_busy || !valid(threat, path)) return;
    removeOne(threat, path);
}

void ThreatActionsState::quarantineAll() {
    if (!canQuarantineAll()) return;
    quarantineEvery();
}

// The action is taken by reference across a suspension, so callers keep it as a named local in
// their own coroutine until act is done.
QCoro::Task<bool> ThreatActionsState::act(const std::function<void()>& action) {
    QPointer self = this;
    const std::optional<QString> refusal = co_await runCaught(action);
    // Told before looking at self: a failure is reported even when this object has gone meanwhile.
    if (refusal) Notices::instance().tellFailure(*refusal);
    co_return self && !refusal;
}

QCoro::Task<> ThreatActionsState::quarantineOne(int threat, int path) {
    QPointer self = this;
    // Taken before the first suspension, to be compared after each one.
    const int generation = m_generation;
    setBusy(true);
    const QString shown = m_rows[threat].threat.paths()[path];
    const Dialogs::Question question{
        tr("Quarantine this file?"),
        tr("%1 will be moved into the quarantine, where it cannot run. You can restore it from there.")
            .arg(shown),
        tr("Cancel"), tr("Quarantine"), Dialogs::Strong};
    const std::optional<bool> yes = co_await m_ask(question);
    // Busy is left alone here: setThreats has already cleared it, and a newer action may have set
    // it again.
    if (!self || generation != m_generation) co_return;
    // An empty answer is not equal to true, so anything but a clear yes leaves the path pending
    // and just ends the busy state.
    if (yes == true) {
        const Row row = m_rows[threat];
        const std::function<void()> action =
            quarantineAction(m_folder, row.threat, row.threat.nativePaths[path]);
        const bool moved = co_await act(action);
        if (!self || generation != m_generation) co_return;
        if (moved) {
            // The indices still point at the same path, since an unchanged generation means m_rows
            // was not replaced.
            m_rows[threat].done[path] = Done::quarantined;
            Notices::instance().tell(tr("Moved into the quarantine."));
        }
    }
    setBusy(false);
}

// Follows the same steps as quarantineOne, but hands the scan's digest to the action, which
// refuses a file whose content no longer matches; the path then stays pending.
QCoro::Task<> ThreatActionsState::removeOne(int threat, int path) {
    QPointer self = this;
    const int generation = m_generation;
    setBusy(true);
    const QString shown = m_rows[threat].threat.paths()[path];
    const Dialogs::Question question{tr("Delete this file for ever?"),
                                     tr("%1 will be deleted. This cannot be undone.").arg(shown),
                                     tr("Cancel"), tr("Delete"), Dialogs::Destructive};
    const std::optional<bool> yes = co_await m_ask(question);
    if (!self || generation != m_generation) co_return;
    if (yes == true) {
        const Row row = m_rows[threat];
        const std::function<void()> action = deleteAction(row.threat.sha256, row.threat.nativePaths[path]);
        const bool deleted = co_await act(action);
        if (!self || generation != m_generation) co_return;
        if (deleted) {
            m_rows[threat].done[path] = Done::deleted;
            Notices::instance().tell(tr("Deleted."));
        }
    }
    setBusy(false);
}

QCoro::Task<> ThreatActionsState::quarantineEvery() {
    QPointer self = this;
    const int generation = m_generation;
    setBusy(true);
    int pending = 0;
    // Counts only pending paths, so files already quarantined or deleted are not in the number the
    // question names.
    for (const Row& row : m_rows)
        pending += int(row.done.count(Done::no));
    const Dialogs::Question question{
        tr("Quarantine every file found?"),
        pending == 1
            ? tr("The file found will be moved into the quarantine, where it cannot run. You can restore "
                 "it from there.")
            : tr("The %1 files found will be moved into the quarantine, where they cannot run. You can "
                 "restore them from there.")
                  .arg(pending),
        tr("Cancel"), tr("Quarantine all"), Dialogs::Strong};
    const std::optional<bool> yes = co_await m_ask(question);
    if (!self || generation != m_generation) co_return;
    if (yes == true) {
        int moved = 0;
        // Goes by index and looks into m_rows afresh after each wait, holding no reference or
        // iterator across a suspension.
        for (int t = 0; t < m_rows.size(); ++t) {
            for (int p = 0; p < m_rows[t].done.size(); ++p) {
                if (m_rows[t].done[p] != Done::no) continue;
                const Row row = m_rows[t];
                const std::function<void()> action =
                    quarantineAction(m_folder, row.threat, row.threat.nativePaths[p]);
                const bool done = co_await act(action);
                if (!self || generation != m_generation) co_return;
                // One refusal does not end the run: act has already told the user, and the path
                // stays pending for another try. With three files and one refused, moved ends at
                // 2.
                if (!done) continue;
                m_rows[t].done[p] = Done::quarantined;
                ++moved;
                // Sent after each file, so the list shows progress while the rest are still being
                // moved.
                emit changed();
            }
        }
        // When nothing was moved there is no closing notice; the refusals have been told one by
        // one.
        if (moved > 0)
            Notices::instance().tell(moved == 1 ? tr("Moved into the quarantine.")
                                                : tr("%1 files moved into the quarantine.").arg(moved));
    }
    setBusy(false);
}
