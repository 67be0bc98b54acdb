#pragma once
// New downloads checked as they land: the top level of one folder is watched with inotify for
// files written and closed or moved in; a partial download (.part, .crdownload, .download, .tmp)
// waits for its rename, every file waits for a second of quiet, and then it is checked with the
// device scan's rules (kinds, size rule, filter, indicators, lookup). A file that has gone by then
// is passed over. Files are checked in batches through the scan's W hashing workers, so that
// thousands arriving together are held only as names. When the kernel's event queue overflows,
// the folder is listed again for files not yet checked. A folder that does not exist (yet, or
// any more) is awaited from the nearest folder above it and watched once it appears.
#include "scan/checked_files.h"
#include "scan/device_scan_types.h"

#include <QByteArray>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <deque>
#include <memory>

class DeviceScanService;
class QSocketNotifier;

class DownloadWatch : public QObject {
    Q_OBJECT

public:
    static constexpr int quietMs = 1000;
    static constexpr qsizetype batchSize = 256;
    // How many checked files are remembered for a rescan.
    static constexpr qsizetype checkedLimit = 16384;

    DownloadWatch(DeviceScanService& scanner, QByteArray folder, QObject* parent = nullptr);
    ~DownloadWatch() override;

    // False while the folder itself is not watched: one that does not exist is then awaited.
    bool start();
    void stop();
    bool watching() const { return m_folderWd >= 0; }
    const QByteArray& folder() const { return m_folder; }

    // The user's download folder: xdg-user-dir DOWNLOAD, else ~/Downloads.
    static QByteArray downloadFolder();
    // A browser's file that is still being written.
    static bool isPartial(QByteArrayView name);

    // The notification of a threat: its title and its two actions.
    static QString noticeTitle();
    static QString quarantineAction();
    static QString showInFolderAction();

signals:
    // One per threat found, with the file's path.
    void threatFound(const DeviceThreat& threat);
    // A batch was checked (for tests and the bench: how many files it held).
    void checked(qsizetype files);

private:
    void readEvents();
    // Watches the folder, else awaits it. fresh: whatever the folder holds is new.
    void settle(bool fresh);
    bool awaitFolder();
    void forgetFolder();
    bool folderReplaced() const;
    // Lists the top level: only records what is there (baseline), or notes what is unchecked.
    void rescan(bool baseline);
    void note(const QByteArray& name);
    void tick();
    QCoro::Task<> checkReady();

    DeviceScanService& m_scanner;
    QByteArray m_folder;
    int m_fd = -1;
    int m_folderWd = -1;
    dev_t m_folderDevice = 0;
    ino_t m_folderInode = 0;
    // While the folder is missing: the watch of the nearest folder above it and the name there
    // on the way down to it.
    int m_awaitWd = -1;
    QByteArray m_awaitName;
    CheckedFiles m_checked{checkedLimit};
    std::unique_ptr<QSocketNotifier> m_notifier;
    // Name → when it was last written; waiting for its quiet second.
    QHash<QByteArray, qint64> m_waiting;
    std::deque<QByteArray> m_ready;
    QElapsedTimer m_clock;
    QTimer m_tick;
    bool m_checking = false;
};
