#pragma once
// The route table: for each route its QML file under the module, whether it has an embedded form
// (shown inside the home without a back control) and how its state object is made. A screen that
// is not built yet has no file; the navigator then shows a pane with its label. The entries are the
// app root's (app/route_entries.cpp): navigation knows no screen.

#include "navigation/route.h"

#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <span>

struct RouteEntry {
    Route::Name route;
    // Said on the stand-in pane of a screen that is not built yet, and in logs.
    const char* label;
    // Under qrc:/qt/qml/Pelmora/, e.g. "Account/AuthScreen.qml"; nullptr until the screen exists.
    const char* qml;
    bool embeddable;
    // Makes the screen's state from the page's arguments; nullptr for a screen without one.
    QObject* (*makeState)(const QVariantMap& args);
};

// Takes the entries, one per route in the order of Route::Name; they must outlive every lookup.
void setRouteTable(std::span<const RouteEntry> entries);

const RouteEntry& routeEntry(Route::Name route);

// The route's file, or the stand-in pane when it has none.
QUrl routeSource(Route::Name route);
bool routeBuilt(Route::Name route);
