/*
 * Supplies fixed English reasons, marked for translation but returned untranslated, and translates
 * them on display.
 */
#include "scan/threat_reasons.h"

#include <QCoreApplication>

namespace ThreatReasons {

QString knownMalware() {
    return QStringLiteral(QT_TRANSLATE_NOOP("ThreatReasons", "Known malware"));
}

QString knownBadLocation() {
    return QStringLiteral(QT_TRANSLATE_NOOP("ThreatReasons", "Known-bad location"));
}

QString knownBadApp() {
    return QStringLiteral(QT_TRANSLATE_NOOP("ThreatReasons", "Known-bad app"));
}

QString shown(const QString& reason) {
    // translate returns its source text when it finds no translation, so other names pass through.
    return QCoreApplication::translate("ThreatReasons", reason.toUtf8().constData());
}

} // namespace ThreatReasons
