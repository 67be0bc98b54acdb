/*
 * Starting at login is switched on by writing a desktop entry into the autostart folder and off by
 * deleting it. The text comes from the built-in entry with its Exec lines rewritten, so the other
 * fields stay the same. The file's existence is the only state, which isPresent reads anew each
 * time.
 */
#include "desktop/autostart_entry.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <stdexcept>

namespace {
// The desktop entry the package installs, built into the library.
constexpr auto desktopEntryResource = ":/pelmora/desktop/com.brantlow.dovuvevude.desktop";
} // namespace

AutostartEntry::AutostartEntry(QString folder)
    : m_folder(std::move(folder)) {}

QString AutostartEntry::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart");
}

QString AutostartEntry::path() const {
    return QDir(m_folder).filePath(QString::fromLatin1(fileName));
}

bool AutostartEntry::isPresent() const {
    return QFile::exists(path());
}

QString AutostartEntry::entryText() {
    QFile source(QString::fromLatin1(desktopEntryResource));
    if (!source.open(QIODevice::ReadOnly)) throw std::runtime_error("the desktop entry is not built in");
    QStringList lines = QString::fromUtf8(source.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        // Every Exec line is rewritten, in whichever group it stands; TryExec= does not match.
        if (!line.startsWith(QLatin1String("Exec="))) continue;
        // Takes the first word after "Exec=" and drops its arguments: "Exec=app %U" becomes
        // "Exec=app --hidden".
        const QString program = line.mid(5).section(QLatin1Char(' '), 0, 0);
        line = QStringLiteral("Exec=") + program + QLatin1Char(' ') + QLatin1String(hiddenArgument);
    }
    return lines.join(QLatin1Char('\n'));
}

void AutostartEntry::write() const {
    const QString target = path();
    QSaveFile file(target);
    // The order matters: the folder must exist before the file opens, and only commit replaces the
    // target, so a failure at an earlier step leaves an existing entry as it was.
    if (!QDir().mkpath(m_folder) || !file.open(QIODevice::WriteOnly) ||
        file.write(entryText().toUtf8()) < 0 || !file.commit())
        throw std::runtime_error("cannot write " + target.toStdString());
}

void AutostartEntry::remove() const {
    QFile file(path());
    // An absent entry counts as removed, so calling this twice does no harm.
    if (file.exists() && !file.remove()) throw std::runtime_error("cannot remove " + path().toStdString());
}
