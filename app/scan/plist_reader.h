#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace scan {

// A launch item or Info.plist is a few kilobytes; a bigger file is not read for targets.
constexpr qint64 maxPlistBytes = 16 * 1024 * 1024;

// A property list's bytes as the JSON object that "plutil -convert json" would print, or none for
// bytes that do not read, are not a dictionary, or hold values JSON cannot carry (data, dates). On
// macOS /usr/bin/plutil reads them from its standard input; elsewhere libplist and Qt's XML reader.
std::optional<QJsonObject> readPlist(const QByteArray& bytes);

// The libplist reading of bytes already in memory (also what the fuzz target drives).
std::optional<QJsonObject> parsePlist(const QByteArray& bytes);

} // namespace scan
