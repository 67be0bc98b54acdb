/*
 * Tells a scan where macOS keeps launch items, app bundles and user files, and reads the programs
 * out of their property lists. Both launch items and bundles go through readPlist, and a list that
 * does not read gives no targets or no app. The end of the file chooses between this profile and
 * the Linux one, at compile time or by name.
 */
#include "scan/plist_reader.h"
#include "scan/scan_profile.h"

#include <QJsonArray>

namespace scan {

// Program and the first of ProgramArguments are both reported when present, since a launch item
// may name its program in either: Program "/opt/a/run" with arguments ["run", "-d"] gives
// "/opt/a/run" and "run". Values of another type are passed over.
QStringList launchdTargets(const std::optional<QJsonObject>& plist) {
    QStringList targets;
    if (!plist) return targets;
    const QJsonValue program = plist->value(QStringLiteral("Program"));
    if (program.isString() && !program.toString().isEmpty()) targets.append(program.toString());
    const QJsonValue arguments = plist->value(QStringLiteral("ProgramArguments"));
    // The array must be known to hold something before first() is called on it.
    if (arguments.isArray() && !arguments.toArray().isEmpty() && arguments.toArray().first().isString())
        targets.append(arguments.toArray().first().toString());
    return targets;
}

namespace {

class MacosProfile : public ScanProfile {
public:
    QString name() const override { return QStringLiteral("macos"); }

    QList<ScanLocation> locations(const std::optional<QString>& home) const override {
        using K = ScanLocation::Kind;
        QList<ScanLocation> out;
        if (home) out.append({*home + "/Library/LaunchAgents", K::LaunchItems});
        out.append({QStringLiteral("/Library/LaunchAgents"), K::LaunchItems});
        out.append({QStringLiteral("/Library/LaunchDaemons"), K::LaunchItems});
        out.append({QStringLiteral("/Applications"), K::Apps});
        if (home) {
            out.append({*home + "/Applications", K::Apps});
            out.append({*home + "/Downloads", K::Tree});
            out.append({*home + "/Desktop", K::Tree, true});
            out.append({*home + "/Documents", K::Tree, true});
            out.append({*home + "/Library/Safari", K::Tree, true});
        }
        return out;
    }

    bool isLaunchItem(const QString& lowerName) const override { return lowerName.endsWith(u".plist"); }

    QStringList launchTargets(const QString&, const EntryReader& read, const FileExists&) const override {
        // One byte more than the limit is asked for, so that a file longer than maxPlistBytes can
        // be told from one of exactly that size: readPlist refuses the longer one instead of
        // parsing its cut-off start.
        const auto bytes = read({}, maxPlistBytes + 1);
        return launchdTargets(bytes ? readPlist(*bytes) : std::nullopt);
    }

    bool isAppEntry(const QString& lowerName, bool isDirectory) const override {
        return isDirectory && lowerName.endsWith(u".app");
    }

    std::optional<AppBundle> readApp(const QString& entryName, const EntryReader& read,
                                     const FileExists&) const override {
        const auto bytes = read("Contents/Info.plist", maxPlistBytes + 1);
        const auto info = bytes ? readPlist(*bytes) : std::nullopt;
        // Unlike a desktop entry, a bundle without a readable Info.plist is no app at all.
        if (!info) return std::nullopt;
        AppBundle app;
        app.name = entryName;
        const QJsonValue id = info->value(QStringLiteral("CFBundleIdentifier"));
        if (id.isString()) app.bundleId = id.toString();
        const QJsonValue executable = info->value(QStringLiteral("CFBundleExecutable"));
        // The executable is given relative to the bundle's folder: "Tool" becomes
        // "Contents/MacOS/Tool". A missing or empty name leaves it unset.
        if (executable.isString() && !executable.toString().isEmpty())
            app.executable = "Contents/MacOS/" + executable.toString();
        return app;
    }

    std::optional<QString> fullDiskAccessProbe(const QString& home) const override {
        // macOS lets a process read this folder when it has Full Disk Access, so an attempt to
        // read it shows whether that was granted.
        return home + "/Library/Application Support/com.apple.TCC";
    }
};

} // namespace

std::shared_ptr<const ScanProfile> ScanProfile::forMacos() {
    static const auto profile = std::make_shared<const MacosProfile>();
    return profile;
}

// Any system other than macOS gets the Linux profile.
std::shared_ptr<const ScanProfile> ScanProfile::native() {
#ifdef Q_OS_MACOS
    return forMacos();
#else
    return forLinux();
#endif
}

// The names are those that name() returns, matched exactly; another name gives a null pointer,
// which the caller must test for.
std::shared_ptr<const ScanProfile> ScanProfile::named(const QString& name) {
    if (name == u"macos") return forMacos();
    if (name == u"linux") return forLinux();
    return nullptr;
}

} // namespace scan
