#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace scan {

// A property list as the JSON object that "plutil -convert json" would print, or none for a
// file that cannot be read, is not a dictionary, or holds values JSON cannot carry (data, dates).
// On macOS it runs /usr/bin/plutil; elsewhere it reads XML and binary lists with libplist.
std::optional<QJsonObject> readPlist(const QString& path);

// The libplist reading of bytes already in memory (also what the fuzz target drives).
std::optional<QJsonObject> parsePlist(const QByteArray& bytes);

} // namespace scan
