/*
 * Runs the download watch while its setting is on and turns each threat found into notices the
 * user can act on. apply() creates or drops the watch, found() remembers the threat and announces
 * it, and the two notification actions work on that remembered threat. Quarantining runs on a
 * worker thread, and its outcome is told back on this object's thread.
 */
#include "download_guard.h"

#include "platform/linux/freedesktop_notifications.h"
#include "platform/log.h"
#include "platform/notices.h"
#include "scan/device_scan_service.h"
#include "scan/download_check_setting.h"
#include "scan/download_watch.h"
#include "scan/folder_reveal.h"
#include "scan/quarantine_exception.h"
#include "scan/quarantine_store.h"
#include "scan/threat_actions_state.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

DownloadGuard::DownloadGuard(FreedesktopNotifications* notifications, std::function<bool()> windowInFront,
                             QObject* parent)
    : QObject(parent)
    , m_notifications(notifications)
    , m_windowInFront(std::move(windowInFront)) {
    connect(&DownloadCheckSetting::instance(), &DownloadCheckSetting::enabledChanged, this,
            &DownloadGuard::apply);
    if (m_notifications) {
        connect(m_notifications, &FreedesktopNotifications::quarantineInvoked, this,
                &DownloadGuard::quarantineLast);
        connect(m_notifications, &FreedesktopNotifications::showInFolderInvoked, this,
                &DownloadGuard::showLast);
    }
    apply();
}

DownloadGuard::~DownloadGuard() = default;

// Can be called repeatedly: switching off destroys the watch, and a watch that already exists is
// kept rather than started again.
void DownloadGuard::apply() {
    if (!DownloadCheckSetting::instance().enabled()) {
        m_watch.reset();
        return;
    }
    if (m_watch) return;
    m_watch = std::make_unique<DownloadWatch>(DeviceScanService::instance(), DownloadWatch::downloadFolder());
    connect(m_watch.get(), &DownloadWatch::threatFound, this, &DownloadGuard::found);
    // The watch is kept even when start() returns false, so a folder that cannot be watched yet is
    // logged and not treated as an error.
    if (!m_watch->start()) qCInfo(lcShell) << "new downloads are checked once their folder can be watched";
}

void DownloadGuard::found(const DeviceThreat& threat) {
    // Set before the notification goes out, so its actions find this threat.
    m_last = threat;
    const QString line = threatLine(threat);
    if (m_notifications) m_notifications->sendThreat(DownloadWatch::noticeTitle(), line);
    if (m_windowInFront())
        Notices::instance().tellFailure(DownloadWatch::noticeTitle() + QStringLiteral(": ") + line);
}

void DownloadGuard::quarantineLast() {
    if (!m_last || m_last->nativePaths.isEmpty()) return;
    // The worker gets its own copy, because found() may replace m_last while the file is being
    // moved.
    const DeviceThreat threat = *m_last;
    auto* watcher = new QFutureWatcher<QString>(this);
    // Connected before setFuture(), so a task that finishes at once is not missed. The watcher is
    // a child of this object, so if the guard goes first, no result is told.
    connect(watcher, &QFutureWatcher<QString>::finished, this, [watcher] {
        const QString refusal = watcher->result();
        if (refusal.isEmpty())
            Notices::instance().tell(ThreatActionsState::tr("Moved into the quarantine."));
        else
            Notices::instance().tellFailure(refusal);
        watcher->deleteLater();
    });
    // An empty string means success. Exceptions become text here, so result() has nothing to
    // rethrow in the handler above. When a threat has several paths, the first is the one moved.
    watcher->setFuture(QtConcurrent::run([threat]() -> QString {
        try {
            QuarantineStore(QuarantineStore::defaultFolder())
                .add(threat.nativePaths.first(), threat.sha256, threat.name, threat.reason);
            return {};
        } catch (const QuarantineException& refusal) {
            return refusal.toString();
        } catch (const std::exception& failure) {
            return QString::fromLocal8Bit(failure.what());
        }
    }));
}

void DownloadGuard::showLast() {
    if (m_last && !m_last->nativePaths.isEmpty()) FolderReveal::instance().show(m_last->nativePaths.first());
}
