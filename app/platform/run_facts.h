#pragma once
// Facts of this run that the part that decides them records for the diagnostics ("tunnel":
// which tunnel the plug-in chose), so that the report needs no door into that part.

#include <QList>
#include <QString>
#include <utility>

namespace RunFacts {

inline constexpr auto tunnel = "Tunnel";

// Sets a fact; a later value of the same name replaces the earlier one in its place.
void set(const QString& name, const QString& value);

// The facts in the order they were first set.
QList<std::pair<QString, QString>> all();

} // namespace RunFacts
