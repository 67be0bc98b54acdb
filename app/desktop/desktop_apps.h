#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Installed applications as the desktop lists them: the desktop entries in the XDG data folders'
// "applications", with the program line made into arguments and the icon found as a file.
struct DesktopApp {
    // The entry's file name ("org.gnome.Calculator.desktop").
    QString id;
    QString name;
    // Exec without its field codes (%f, %U, …), split as the entry format quotes it.
    QStringList command;
    // The icon as a file; empty when none is found.
    QString iconPath;
};

namespace DesktopApps {

// XDG_DATA_HOME first, then XDG_DATA_DIRS (each with defaults).
QStringList dataDirs();
// One entry's text; none for what a menu would not show (NoDisplay, Hidden, not an
// Application, no Exec). iconName is the Icon key as written.
std::optional<DesktopApp> parse(const QString& id, const QByteArray& text, QString* iconName = nullptr);
// An Exec value as arguments; none when its quoting is broken.
std::optional<QStringList> commandOf(const QString& exec);
// The file of an icon name in the hicolor theme or the pixmaps folder of the data folders.
QString iconFile(const QString& iconName, const QStringList& dirs);
// Every application of the folders, the first entry of an id winning, sorted by name; entries
// whose id starts with skipPrefix are left out.
QList<DesktopApp> installed(const QStringList& dirs, const QString& skipPrefix = {});

} // namespace DesktopApps
