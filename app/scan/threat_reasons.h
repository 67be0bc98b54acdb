#pragma once
// The reasons a scan gives for a threat it names itself. Results keep them in English (the command
// line prints them as they are); the screens show them through shown().

#include <QString>

namespace ThreatReasons {

QString knownMalware();
QString knownBadLocation();
QString knownBadApp();

// One of the reasons above in the language the app shows; any other text (a server's signature name)
// as it is.
QString shown(const QString& reason);

} // namespace ThreatReasons
