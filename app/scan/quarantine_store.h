#pragma once
// The quarantine: threats moved out of reach into a private folder, never lost on the way. Each step
// is written to the manifest before it is taken, so a process killed anywhere leaves the file at
// its place or in the folder with its entry, and the next open completes or undoes the step.
//
// Inside, a file has mode 0000; it leaves only through restore (back to its place, never over an
// existing file) or is removed for ever. Only the quarantine folder and a restore's target are
// ever written. Blocking and synchronous; the screens call it off the UI thread. Processes (the
// app, the command line) share a folder through a lock held for each operation.
#include "scan/quarantine_manifest.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QuarantineStore {
public:
    // The points between the steps, where a test stops the process.
    enum class Step {
        entryWritten,   // the entry says "moving"; the file is still at its place
        copying,        // across file systems: part of the copy is written
        copied,         // across file systems: the copy is complete, the original not yet removed
        moved,          // the file is in the folder, not yet checked
        checked,        // its digest was read, its entry not yet "quarantined"
        restoreWritten, // the entry says "restoring"
        restoreCopying, // across file systems: part of the file is at the target
        restored,       // the file is at the target, the entry not yet removed
        deleteWritten,  // the entry says "deleting"
    };
    using StepHook = std::function<void(Step)>;

    // The app's own: "quarantine" in the application-support folder.
    static QString defaultFolder();

    // folder is made (0700) when missing. Throws QuarantineException when the folder or its
    // manifest cannot be trusted or read.
    explicit QuarantineStore(QString folder, StepHook hook = {});

    QString folder() const { return m_folder; }

    // After completing or undoing any half-done step.
    QList<QuarantineEntry> entries();

    // Moves the file at path (absolute, a regular file) in. sha256: the digest the scan found;
    // when the file no longer has it, it goes back and "changed_since_scan" is thrown. Empty: any
    // content is taken and its digest kept.
    QuarantineEntry add(const QByteArray& path, const QString& sha256, const QString& name,
                        const QString& reason);
    // Puts a file back at its original place, or at target; its mode and (as root) owner return.
    // "target_exists" (with a free name as the suggestion) when something is there. Answers the path.
    QByteArray restore(const QString& id, const std::optional<QByteArray>& target = std::nullopt);
    // Removes the file for ever with its entry.
    void remove(const QString& id);

    // path itself when nothing is there, else "name (1).ext", "name (2).ext", … beside it.
    static QByteArray freeName(const QByteArray& path);

private:
    class Session;
    friend class Session;

    QString m_folder;
    StepHook m_hook;
};
