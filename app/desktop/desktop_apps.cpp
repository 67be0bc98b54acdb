/*
 * Finds the applications described by .desktop files and turns each into a name, a command and an
 * icon path. installed() walks the data folders in order of precedence, hands each file to
 * parse(), which unescapes values and splits the Exec line through commandOf(), and then resolves
 * the icon name with iconFile(). An entry that cannot be opened, shown or started is left out, so
 * one bad file does not spoil the list.
 */
#include "desktop/desktop_apps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <algorithm>

namespace {

// The string-level escapes of a value (\s \n \t \r \\); any other backslash stays, for the
// program line's own quoting to read.
QString unescapedValue(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar next = i + 1 < value.size() ? value.at(i + 1) : QChar();
        // A backslash that ends the value has a null next character and is kept, as is one before
        // a character outside the set, such as \".
        if (value.at(i) != QLatin1Char('\\') || !QStringLiteral("sntr\\").contains(next) || next.isNull()) {
            out += value.at(i);
            continue;
        }
        // Skipping the second character keeps an escaped backslash from joining what follows: \\n
        // gives a backslash and an n, not a line break.
        ++i;
        out += next == QLatin1Char('s')   ? QChar(u' ')
               : next == QLatin1Char('n') ? QChar(u'\n')
               : next == QLatin1Char('t') ? QChar(u'\t')
               : next == QLatin1Char('r') ? QChar(u'\r')
                                          : next;
    }
    return out;
}

} // namespace

namespace DesktopApps {

QStringList dataDirs() {
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty()) home = QDir::homePath() + QStringLiteral("/.local/share");
    QString system = qEnvironmentVariable("XDG_DATA_DIRS");
    if (system.isEmpty()) system = QStringLiteral("/usr/local/share:/usr/share");
    // The user's folder comes first, so its entries win over system ones of the same file name in
    // installed().
    return QStringList{home} + system.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

std::optional<QStringList> commandOf(const QString& exec) {
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                // The character after a backslash is taken literally, so \" does not close the
                // quotes.
                current += exec.at(++i);
            } else if (c == QLatin1Char('%') && i + 1 < exec.size() && exec.at(i + 1) == QLatin1Char('%')) {
                current += exec.at(++i);
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            // Set at the opening quote, so that "" still yields an empty argument.
            inArgument = true;
        } else if (c.isSpace()) {
            if (inArgument) arguments << current;
            current.clear();
            inArgument = false;
        } else if (c == QLatin1Char('%') && i + 1 < exec.size()) {
            // Field codes stand for files and URLs a launcher would pass; none are passed here.
            const QChar code = exec.at(++i);
            // Other codes add nothing and start no argument: foo "a b" %U gives foo and a b.
            if (code == QLatin1Char('%')) {
                current += c;
                inArgument = true;
            }
        } else {
            current += c;
            inArgument = true;
        }
    }
    // An unclosed quote leaves the argument limits unknown, so the whole line is refused.
    if (quoted) return std::nullopt;
    if (inArgument) arguments << current;
    if (arguments.isEmpty()) return std::nullopt;
    return arguments;
}

std::optional<DesktopApp> parse(const QString& id, const QByteArray& text, QString* iconName) {
    QHash<QString, QString> keys;
    bool inEntry = false;
    // "de_DE" is cut to "de", so Name[de] is looked for and Name[de_DE] is not.
    const QString language = QLocale().name().section(QLatin1Char('_'), 0, 0);
    QString localName;
    for (const QByteArray& rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Another group, such as an action with its own Name and Exec, ends the section, so
            // its keys do not mix with the main entry's.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry || line.startsWith(QLatin1Char('#'))) continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0) continue;
        const QString key = line.left(equals).trimmed();
        const QString value = unescapedValue(line.mid(equals + 1).trimmed());
        if (key == QStringLiteral("Name[%1]").arg(language)) localName = value;
        // The first value of a repeated key counts, whereas a repeated localized name takes the
        // last.
        if (!keys.contains(key)) keys.insert(key, value);
    }
    if (keys.value(QStringLiteral("Type")) != QLatin1String("Application") ||
        keys.value(QStringLiteral("NoDisplay")) == QLatin1String("true") ||
        keys.value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return std::nullopt;
    // A missing Exec key gives an empty text, for which commandOf() returns nothing, so the entry
    // is dropped below.
    const std::optional<QStringList> command = commandOf(keys.value(QStringLiteral("Exec")));
    const QString name = localName.isEmpty() ? keys.value(QStringLiteral("Name")) : localName;
    if (!command || name.isEmpty()) return std::nullopt;
    // Handed out by name because finding the file needs the data folders; it is left untouched
    // when the entry is rejected.
    if (iconName) *iconName = keys.value(QStringLiteral("Icon"));
    return DesktopApp{id, name, *command, {}};
}

QString iconFile(const QString& iconName, const QStringList& dirs) {
    if (iconName.isEmpty()) return {};
    if (QFileInfo(iconName).isAbsolute()) return QFileInfo::exists(iconName) ? iconName : QString();
    // Tried in this order, scalable first and then from large to small.
    static const QStringList sizes{"scalable", "256x256", "128x128", "96x96", "64x64", "48x48", "32x32"};
    for (const QString& dir : dirs) {
        for (const QString& size : sizes)
            for (const char* suffix : {".svg", ".png"}) {
                const QString path = QStringLiteral("%1/icons/hicolor/%2/apps/%3%4")
                                         .arg(dir, size, iconName, QLatin1String(suffix));
                // The folder outranks the size: a 32x32 icon in an earlier folder beats a scalable
                // one in a later folder.
                if (QFileInfo::exists(path)) return path;
            }
        for (const char* suffix : {".svg", ".png"}) {
            const QString path = QStringLiteral("%1/pixmaps/%2%3").arg(dir, iconName, QLatin1String(suffix));
            if (QFileInfo::exists(path)) return path;
        }
    }
    return {};
}

QList<DesktopApp> installed(const QStringList& dirs, const QString& skipPrefix) {
    QList<DesktopApp> apps;
    QStringList seen;
    for (const QString& dir : dirs) {
        const QDir folder(dir + QStringLiteral("/applications"));
        for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.desktop")}, QDir::Files)) {
            if (seen.contains(file.fileName())) continue;
            // Recorded before the entry is filtered or parsed, so a user's copy with Hidden=true
            // also hides the system entry of that file name.
            seen << file.fileName();
            if (!skipPrefix.isEmpty() && file.fileName().startsWith(skipPrefix)) continue;
            QFile entry(file.filePath());
            if (!entry.open(QIODevice::ReadOnly)) continue;
            QString iconName;
            // At most 256 KiB is read, which bounds the memory one file can take; anything beyond
            // that is ignored.
            std::optional<DesktopApp> app = parse(file.fileName(), entry.read(256 * 1024), &iconName);
            if (!app) continue;
            // All folders are searched, since an entry's icon may lie in a different one.
            app->iconPath = iconFile(iconName, dirs);
            apps << *app;
        }
    }
    std::sort(apps.begin(), apps.end(), [](const DesktopApp& a, const DesktopApp& b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    return apps;
}

} // namespace DesktopApps
