#pragma once
// The quarantine's list: one entry per file it holds or is moving, kept as one JSON file that is
// replaced atomically, so a kill at any moment leaves the old list or the new one.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <sys/types.h>

struct QuarantineEntry {
    // moving: written before the file leaves its place; restoring: before it goes back to target;
    // deleting: before it is removed. A start finds such a step half done and completes or undoes it.
    enum class State { moving, quarantined, restoring, deleting };

    QString id;
    QByteArray originalPath; // the system's bytes
    QString sha256;          // of the file as it was found
    QString name;
    QString reason;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    QDateTime date;
    State state = State::moving;
    QByteArray target; // where a restore puts it

    // The original path as a person reads it (\xHH for bytes that are not UTF-8).
    QString path() const;
    // Absolute, without "." or ".." segments: a manifest's path is acted on only then.
    bool placeIsSafe() const;
    static QString stateName(State state);
};

namespace quarantine {

// An absolute path without empty, "." or ".." segments.
bool isSafePath(const QByteArray& path);

QByteArray manifestBytes(const QList<QuarantineEntry>& entries);
// None for a list that does not parse.
std::optional<QList<QuarantineEntry>> parseManifest(const QByteArray& bytes);

} // namespace quarantine
