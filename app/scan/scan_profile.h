#pragma once
// Where malware sits on one kind of system, and how its launch items and applications are read.
// The device scan runs the same algorithm over either profile.
#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace scan {

struct ScanLocation {
    enum class Kind { LaunchItems, Apps, Tree };
    QString path; // as the system names it; the scan maps it under its root
    Kind kind;
    bool needsFullDiskAccess = false;
};

struct AppBundle {
    QString name; // shown as the threat's name
    std::optional<QString> bundleId;
    std::optional<QString> executable; // absolute, as the system names it, or relative to the bundle
};

// Reads a file of a listed entry, as the scan reads every file (below its root, no link followed):
// the entry itself when inside is empty, else a path inside it ("Contents/Info.plist"); at most
// limit bytes; none when that is no regular file or cannot be read.
using EntryReader = std::function<std::optional<QByteArray>(QByteArrayView inside, qint64 limit)>;
// Whether a system path names a file, for profiles that search a program path.
using FileExists = std::function<bool(const QString& systemPath)>;

class ScanProfile {
public:
    virtual ~ScanProfile() = default;
    virtual QString name() const = 0;
    // In scan order; locations below home are left out when there is none.
    virtual QList<ScanLocation> locations(const std::optional<QString>& home) const = 0;
    // Names are the entries' own, as text with bytes that are not UTF-8 written as \xHH.
    // A launch item (a launchd plist, an autostart entry, a unit) is always taken, with its targets.
    virtual bool isLaunchItem(const QString& lowerName) const = 0;
    // The programs a launch item starts, as the system names them.
    virtual QStringList launchTargets(const QString& itemName, const EntryReader& read,
                                      const FileExists& exists) const = 0;
    // Whether a listed entry of an applications folder is an application, and what it declares.
    virtual bool isAppEntry(const QString& lowerName, bool isDirectory) const = 0;
    virtual std::optional<AppBundle> readApp(const QString& entryName, const EntryReader& read,
                                             const FileExists& exists) const = 0;
    // The folder whose readability proves Full Disk Access, or none where there is no such gate.
    virtual std::optional<QString> fullDiskAccessProbe(const QString& home) const = 0;

    static std::shared_ptr<const ScanProfile> forMacos();
    static std::shared_ptr<const ScanProfile> forLinux();
    static std::shared_ptr<const ScanProfile> native();
    // "macos" or "linux"; none for another name.
    static std::shared_ptr<const ScanProfile> named(const QString& name);
};

// The targets of a launchd property list: "Program", then the first of "ProgramArguments".
QStringList launchdTargets(const std::optional<QJsonObject>& plist);

} // namespace scan
