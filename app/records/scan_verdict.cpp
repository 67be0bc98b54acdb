/*
 * Maps a verdict to its code; unknown, like a value cast from outside the enumerators, leaves the
 * switch and gives "unknown".
 */
#include "records/scan_verdict.h"

QString scanVerdictCode(ScanVerdict verdict) {
    switch (verdict) {
    case ScanVerdict::clean:
        return QStringLiteral("clean");
    case ScanVerdict::suspicious:
        return QStringLiteral("suspicious");
    case ScanVerdict::malicious:
        return QStringLiteral("malicious");
    case ScanVerdict::unknown:
        break;
    }
    return QStringLiteral("unknown");
}
