/*
 * Keeps a view of the route entries and answers lookups by using the route's enum value as the
 * index, so setRouteTable has to run before the first lookup.
 */
#include "navigation/route_table.h"

#include <QString>
#include <stdexcept>

namespace {

constexpr auto moduleRoot = "qrc:/qt/qml/Pelmora/";
constexpr auto standInPane = "Navigation/RouteStandIn.qml";

std::span<const RouteEntry>& table() {
    static std::span<const RouteEntry> entries;
    return entries;
}

} // namespace

void setRouteTable(std::span<const RouteEntry> entries) {
    table() = entries;
}

const RouteEntry& routeEntry(Route::Name route) {
    const auto index = static_cast<std::size_t>(route);
    // Home is 0 and Quarantine 10, so a full table has 11 entries; an empty one throws for every
    // route.
    if (index >= table().size()) throw std::out_of_range("no entry for the route");
    const RouteEntry& entry = table()[index];
    Q_ASSERT(entry.route == route);
    return entry;
}

bool routeBuilt(Route::Name route) {
    return routeEntry(route).qml != nullptr;
}

QUrl routeSource(Route::Name route) {
    const char* file = routeEntry(route).qml;
    return QUrl(QString::fromLatin1(moduleRoot) + QString::fromLatin1(file ? file : standInPane));
}
