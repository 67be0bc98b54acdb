#include "navigation/route_table.h"

#include "account/auth_screen_state.h"
#include "account/profile_screen_state.h"
#include "account/security_screen_state.h"
#include "home/home_screen_state.h"
#include "scan/device_scan_screen_state.h"
#include "scan/quarantine_screen_state.h"
#include "scan/scanner_screen_state.h"
#include "settings/products_screen_state.h"
#include "settings/settings_screen_state.h"
#include "threat/threat_protection_screen_state.h"
#include "vpn/locations_screen_state.h"

#include <QCoreApplication>
#include <array>

// Every screen's file and state factory; the navigation room knows none of them, the app root
// hands them over when the library loads.
namespace {

template <typename State> QObject* make(const QVariantMap&) {
    return new State();
}

// The home's state starts its opening sequence as soon as it exists.
QObject* makeHome(const QVariantMap&) {
    auto* state = new HomeScreenState();
    state->open();
    return state;
}

// In the order of Route::Name. One block per route, so each screen's line changes alone.
const std::array<RouteEntry, 11> routes{{
    // The gate's two screens.
    {Route::Home, QT_TRANSLATE_NOOP("Route", "Home"), "Home/HomeScreen.qml", false, makeHome},
    //
    {Route::Auth, QT_TRANSLATE_NOOP("Route", "Sign in"), "Account/AuthScreen.qml", false,
     make<AuthScreenState>},
    // Pages over the home.
    {Route::Locations, QT_TRANSLATE_NOOP("Route", "Locations"), "Vpn/LocationsScreen.qml", false,
     LocationsScreenState::fromArgs},
    //
    {Route::Profile, QT_TRANSLATE_NOOP("Route", "Manage account"), "Account/ProfileScreen.qml", true,
     make<ProfileScreenState>},
    //
    {Route::Settings, QT_TRANSLATE_NOOP("Route", "Settings"), "Settings/SettingsScreen.qml", false,
     make<SettingsScreenState>},
    //
    {Route::Scanner, QT_TRANSLATE_NOOP("Route", "Security Tools"), "Scan/ScannerScreen.qml", false,
     [](const QVariantMap& args) -> QObject* {
         return new ScannerScreenState(ScannerScreenState::requestFromArguments(args));
     }},
    // Pages that are also the home's embedded sections.
    {Route::ThreatProtection, QT_TRANSLATE_NOOP("Route", "Threat Protection"),
     "Threat/ThreatProtectionScreen.qml", true, make<ThreatProtectionScreenState>},
    //
    {Route::Security, QT_TRANSLATE_NOOP("Route", "Dark Web Monitor"), "Account/SecurityScreen.qml", true,
     make<SecurityScreenState>},
    //
    {Route::DeviceScan, QT_TRANSLATE_NOOP("Route", "Antivirus"), "Scan/DeviceScanScreen.qml", true,
     make<DeviceScanScreenState>},
    //
    {Route::Products, QT_TRANSLATE_NOOP("Route", "Apps"), "Settings/ProductsScreen.qml", true,
     ProductsScreenState::fromArgs},
    // A page of the device scan and of the settings.
    {Route::Quarantine, QT_TRANSLATE_NOOP("Route", "Quarantine"), "Scan/QuarantineScreen.qml", false,
     make<QuarantineScreenState>},
}};

[[maybe_unused]] const bool handedOver = (setRouteTable(routes), true);

} // namespace
