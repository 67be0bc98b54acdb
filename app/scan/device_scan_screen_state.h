#pragma once
// State of the device scan screen: the scan of this computer or of one folder, its progress, what
// it found, and (where the system has it) whether the app may read the protected folders.

#include "scan/device_scan_types.h"
#include "scan/device_scan_wording.h"
#include "scan/threat_actions_state.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <vector>

class DeviceScanService;
class MalwareDb;

// The lines under a result: where the scan stopped at the file cap, and which folders it could not
// read (on a system without an access gate, the folders it left out are such folders too).
QStringList deviceScanNotes(const DeviceScanResult& result, bool folderScan, bool accessGate);

// The same lines as the screen lays them out: a heading and, for the unreadable ones, the paths
// apart, each to be shown on a line of its own with a folder or file icon; line is the whole note.
struct DeviceScanNote {
    enum class Kind { plain, folders, files };
    Kind kind = Kind::plain;
    QString heading;
    QString line;
    QStringList paths;
};
std::vector<DeviceScanNote> deviceScanNoteList(const DeviceScanResult& result, bool folderScan,
                                               bool accessGate);

class DeviceScanScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table.")
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(qint64 done READ done NOTIFY progressChanged)
    Q_PROPERTY(qint64 total READ total NOTIFY progressChanged)
    Q_PROPERTY(QString progressTitle READ progressTitle NOTIFY busyChanged)
    Q_PROPERTY(QString progressCaption READ progressCaption NOTIFY progressChanged)
    // Still collecting: the bar moves without a value.
    Q_PROPERTY(bool progressIndeterminate READ progressIndeterminate NOTIFY progressChanged)
    // done / total, limited to 0 … 1.
    Q_PROPERTY(qreal progressValue READ progressValue NOTIFY progressChanged)
    Q_PROPERTY(QString scanTitle READ scanTitle CONSTANT)
    Q_PROPERTY(QString scanText READ scanText CONSTANT)
    Q_PROPERTY(QString scanButtonLabel READ scanButtonLabel NOTIFY resultChanged)
    Q_PROPERTY(bool accessGate READ accessGate CONSTANT)
    // true, false, or undefined before the first answer.
    Q_PROPERTY(QVariant fullDiskAccess READ fullDiskAccessValue NOTIFY fullDiskAccessChanged)
    Q_PROPERTY(bool showAccessBanner READ showAccessBanner NOTIFY fullDiskAccessChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY resultChanged)
    Q_PROPERTY(QString resultVerdict READ resultVerdict NOTIFY resultChanged)
    Q_PROPERTY(QString resultTitle READ resultTitle NOTIFY resultChanged)
    Q_PROPERTY(QString resultBody READ resultBody NOTIFY resultChanged)
    Q_PROPERTY(QStringList resultBullets READ resultBullets NOTIFY resultChanged)
    // Lines under the result: where the scan stopped short, what it could not read.
    Q_PROPERTY(QStringList resultNotes READ resultNotes NOTIFY resultChanged)
    // The notes for the screen: [{heading, kind: "" | "folder" | "file", paths}].
    Q_PROPERTY(QVariantList resultNoteList READ resultNoteList NOTIFY resultChanged)
    // The note that offers Full Disk Access for the folders the scan left out.
    Q_PROPERTY(bool showBlockedNote READ showBlockedNote NOTIFY resultChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY resultChanged)
    // The threats of the result with what can be done about each copy.
    Q_PROPERTY(ThreatActionsState* threatActions READ threatActions CONSTANT)

public:
    // Asks for one folder, as the system's bytes; nothing when the user cancels.
    using FolderPick = std::function<QCoro::Task<std::optional<QByteArray>>()>;
    // Opens the system's access settings.
    using SettingsOpener = std::function<void()>;

    explicit DeviceScanScreenState(QObject* parent = nullptr);
    DeviceScanScreenState(DeviceScanService& service, MalwareDb& db, FolderPick pickFolder,
                          DeviceScanWording wording, SettingsOpener openSettings, QObject* parent = nullptr);

    Q_INVOKABLE void primaryScan();
    Q_INVOKABLE void scanFolder();
    Q_INVOKABLE void openAccessSettings();
    Q_INVOKABLE void openQuarantine();

    bool busy() const { return m_busy; }
    qint64 done() const { return m_done; }
    qint64 total() const { return m_total; }
    QString progressTitle() const;
    QString progressCaption() const;
    bool progressIndeterminate() const { return m_total < 1; }
    qreal progressValue() const;
    QString scanTitle() const { return m_wording.scanTitle; }
    QString scanText() const { return m_wording.scanText; }
    QString scanButtonLabel() const;
    bool accessGate() const { return m_wording.accessGate; }
    std::optional<bool> fullDiskAccess() const { return m_fullDiskAccess; }
    QVariant fullDiskAccessValue() const;
    bool showAccessBanner() const { return m_wording.accessGate && m_fullDiskAccess == false; }
    bool hasResult() const { return m_result.has_value(); }
    QString resultVerdict() const;
    QString resultTitle() const;
    QString resultBody() const;
    QStringList resultBullets() const;
    QStringList resultNotes() const;
    QVariantList resultNoteList() const;
    bool showBlockedNote() const;
    bool hasError() const { return m_error; }
    ThreatActionsState* threatActions() const { return m_threatActions; }

signals:
    void busyChanged();
    void progressChanged();
    void resultChanged();
    void fullDiskAccessChanged();

private:
    using Scan = std::function<QCoro::Task<DeviceScanResult>(ScanProgress)>;

    QCoro::Task<> runScan(QString label, bool folderScan, Scan scan);
    QCoro::Task<> systemScan();
    QCoro::Task<> pickAndScanFolder();
    QCoro::Task<> refreshAccess();
    QCoro::Task<> loadDatabase();
    ScanProgress progressCallback();
    void onProgress(qint64 done, qint64 total);
    void setBusy(bool busy);

    DeviceScanService& m_service;
    MalwareDb& m_db;
    FolderPick m_pickFolder;
    DeviceScanWording m_wording;
    SettingsOpener m_openSettings;
    bool m_busy = false;
    qint64 m_done = 0;
    qint64 m_total = 0;
    QString m_label;
    std::optional<DeviceScanResult> m_result;
    bool m_folderResult = false;
    bool m_error = false;
    std::optional<bool> m_fullDiskAccess;
    ThreatActionsState* m_threatActions = new ThreatActionsState({}, {}, this);
};
