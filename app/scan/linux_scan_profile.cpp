/*
 * Tells a scan where Linux keeps autostart entries, systemd units, applications and user files,
 * and which programs those entries run. launchTargets and readApp share one path: valuesOf pulls
 * the command lines of a key out of the entry's bytes, then programOf reduces a command to an
 * absolute program path or to nothing. Files are reached through the reader and the existence test
 * passed in, so nothing here opens one itself.
 */
#include "scan/scan_profile.h"

namespace scan {
namespace {

constexpr qint64 kMaxEntryBytes = 1024 * 1024;

const QStringList& programPath() {
    static const QStringList dirs{"/usr/local/sbin", "/usr/local/bin", "/usr/sbin",
                                  "/usr/bin",        "/sbin",          "/bin"};
    return dirs;
}

// Values of one key ("Exec", "ExecStart") in a desktop entry or unit file.
QStringList valuesOf(const EntryReader& read, const QString& key) {
    QStringList values;
    const auto bytes = read({}, kMaxEntryBytes);
    if (!bytes) return values;
    const QString text = QString::fromUtf8(*bytes);
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (!line.startsWith(key)) continue;
        // What follows the key must be "=" after trimming, so "Exec = foo" counts, while
        // "ExecStartPre=foo" leaves "Pre=foo" for the key "ExecStart" and is passed over. Section
        // headers are not looked at: values from all sections are collected in file order.
        const QStringView rest = line.mid(key.size()).trimmed();
        if (rest.startsWith(u'=')) values.append(rest.mid(1).trimmed().toString());
    }
    return values;
}

// The program of a command line: its first word (quotes removed), after an "env" with its
// assignments and a unit's prefix characters; a bare name is looked up on the program path.
std::optional<QString> programOf(const QString& command, const FileExists& exists) {
    QStringList words;
    QString word;
    bool quoted = false;
    for (QChar c : command) {
        // Quotes are dropped and keep white space inside a word: "/opt/My App/run" %U in a command
        // gives the words /opt/My App/run and %U. An unclosed quote makes the rest one word.
        if (c == u'"') {
            quoted = !quoted;
        } else if (c.isSpace() && !quoted) {
            if (!word.isEmpty()) words.append(std::exchange(word, {}));
        } else {
            word += c;
        }
    }
    if (!word.isEmpty()) words.append(word);
    qsizetype i = 0;
    if (i < words.size()) {
        // A word made up of prefix characters alone shrinks to nothing, so emptiness is tested
        // before the first character is read; such a command gives no program below.
        while (!words[i].isEmpty() && QStringView(u"@-:+!").contains(words[i][0]))
            words[i].remove(0, 1);
    }
    if (i < words.size() && (words[i] == u"env" || words[i] == u"/usr/bin/env")) {
        ++i;
        // With "env LANG=C /usr/bin/foo", i goes from 0 past LANG=C to 2, the program.
        while (i < words.size() && (words[i].contains(u'=') || words[i].startsWith(u'-')))
            ++i;
    }
    if (i >= words.size() || words[i].isEmpty()) return std::nullopt;
    const QString program = words[i];
    // An absolute path is returned without asking whether it exists; a relative path with a slash
    // is refused, as its starting folder is not known here.
    if (program.startsWith(u'/')) return program;
    if (program.contains(u'/')) return std::nullopt;
    // The first folder that holds the name wins, so the order of programPath decides between two
    // programs of the same name.
    for (const QString& dir : programPath()) {
        if (exists(dir + u'/' + program)) return dir + u'/' + program;
    }
    return std::nullopt;
}

class LinuxProfile : public ScanProfile {
public:
    QString name() const override { return QStringLiteral("linux"); }

    // Without a home folder the list holds just the system-wide places.
    QList<ScanLocation> locations(const std::optional<QString>& home) const override {
        using K = ScanLocation::Kind;
        QList<ScanLocation> out;
        if (home) out.append({*home + "/.config/autostart", K::LaunchItems});
        out.append({QStringLiteral("/etc/xdg/autostart"), K::LaunchItems});
        if (home) out.append({*home + "/.config/systemd/user", K::LaunchItems});
        out.append({QStringLiteral("/etc/systemd/system"), K::LaunchItems});
        out.append({QStringLiteral("/usr/share/applications"), K::Apps});
        if (home) {
            out.append({*home + "/.local/share/applications", K::Apps});
            out.append({*home + "/Downloads", K::Tree});
            out.append({*home + "/Desktop", K::Tree});
            out.append({*home + "/Documents", K::Tree});
        }
        return out;
    }

    bool isLaunchItem(const QString& lowerName) const override {
        return lowerName.endsWith(u".desktop") || lowerName.endsWith(u".service");
    }

    QStringList launchTargets(const QString& itemName, const EntryReader& read,
                              const FileExists& exists) const override {
        // The name is compared without regard to case, as it is not promised to be lower-cased
        // like the one isLaunchItem gets.
        const QString key = itemName.endsWith(u".service", Qt::CaseInsensitive) ? QStringLiteral("ExecStart")
                                                                                : QStringLiteral("Exec");
        QStringList targets;
        for (const QString& command : valuesOf(read, key)) {
            if (const auto program = programOf(command, exists)) targets.append(*program);
        }
        return targets;
    }

    bool isAppEntry(const QString& lowerName, bool isDirectory) const override {
        return !isDirectory && lowerName.endsWith(u".desktop");
    }

    std::optional<AppBundle> readApp(const QString& entryName, const EntryReader& read,
                                     const FileExists& exists) const override {
        AppBundle app;
        app.name = entryName;
        // "org.example.Tool.desktop" gives "org.example.Tool". chopped needs a name at least as
        // long as the suffix, which names accepted by isAppEntry are.
        app.bundleId = app.name.chopped(QStringLiteral(".desktop").size());
        const QStringList commands = valuesOf(read, QStringLiteral("Exec"));
        // The first Exec line stands for the app. An entry that cannot be read, or whose program
        // is not found, still gives an app, without an executable.
        if (!commands.isEmpty()) app.executable = programOf(commands.first(), exists);
        return app;
    }

    std::optional<QString> fullDiskAccessProbe(const QString&) const override { return std::nullopt; }
};

} // namespace

std::shared_ptr<const ScanProfile> ScanProfile::forLinux() {
    static const auto profile = std::make_shared<const LinuxProfile>();
    return profile;
}

} // namespace scan
