/*
 * Holds two separate positions, the rail's destination and the mobile tab; moving one leaves the
 * other alone. A move gives a click, stores the new position, announces it and then asks for the
 * data the new section shows. The reloads are signals only, so whoever owns the data has to
 * connect to them.
 */
#include "home/home_navigation.h"

#include "navigation/route_table.h"
#include "platform/feedback.h"

#include <QCoreApplication>

#include <optional>

namespace {

const char* const vpnLabel = QT_TRANSLATE_NOOP("HomeNavigation", "VPN");

} // namespace

HomeNavigation::HomeNavigation(QObject* parent)
    : QObject(parent) {}

void HomeNavigation::selectDest(PelmoraRailDest dest) {
    // Choosing the current destination again does nothing: no click, no signal and no reload.
    if (dest == m_dest) return;
    Feedback::instance().selectionClick();
    m_dest = dest;
    emit destChanged();
    // The VPN pane shows both summaries and so asks for both reloads; threat and dark web ask for
    // one each, security and apps for none.
    if (dest == PelmoraRailDest::vpn || dest == PelmoraRailDest::threat) emit threatSettingReloadWanted();
    if (dest == PelmoraRailDest::vpn || dest == PelmoraRailDest::darkWeb) emit dwmSummaryReloadWanted();
}

void HomeNavigation::switchTab(int index) {
    if (index == m_tab) return;
    Feedback::instance().selectionClick();
    m_tab = index;
    emit tabChanged();
    // The same idea for tabs: tab 0 asks for both reloads, tab 1 for the threat setting, tabs 2
    // and 3 for nothing.
    if (index == homeTab || index == threatTab) emit threatSettingReloadWanted();
    if (index == homeTab) emit dwmSummaryReloadWanted();
}

QVariantList HomeNavigation::destinations() {
    // The VPN destination is the home's own pane; the others show a screen's embedded form and are
    // called by its route's label.
    static const std::pair<PelmoraRailDest, std::optional<Route::Name>> panes[] = {
        {PelmoraRailDest::vpn, std::nullopt},        {PelmoraRailDest::threat, Route::ThreatProtection},
        {PelmoraRailDest::darkWeb, Route::Security}, {PelmoraRailDest::security, Route::DeviceScan},
        {PelmoraRailDest::apps, Route::Products},
    };
    QVariantList list;
    for (const auto& [dest, route] : panes) {
        QVariantMap entry{{QStringLiteral("dest"), static_cast<int>(dest)}};
        // A destination without a route gets an invalid QVariant, so the key is still present but
        // QML reads it as undefined.
        entry.insert(QStringLiteral("route"), route ? QVariant(static_cast<int>(*route)) : QVariant());
        // Route labels are translated in the "Route" context and the VPN label in this class's
        // own.
        entry.insert(QStringLiteral("label"),
                     route ? QCoreApplication::translate("Route", routeEntry(*route).label)
                           : QCoreApplication::translate("HomeNavigation", vpnLabel));
        list.append(entry);
    }
    return list;
}
