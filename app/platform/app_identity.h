#pragma once

#include <QString>

// The names that fix the preferences file, the application-support folder, the keychain
// service and the runtime folder; the app, the CLI and the tests all apply the same ones.
namespace AppIdentity {

inline constexpr auto organizationName = "Brantlow";
inline constexpr auto applicationName = "Pelmora VPN";
inline constexpr auto identifier = "com.brantlow.dovuvevude";
inline constexpr auto linkScheme = "dovuvevude";

// Sets organisation, application name and domain on QCoreApplication (works before or after
// the application object exists).
void apply();

} // namespace AppIdentity
