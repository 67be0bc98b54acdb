/*
 * Formats a duration by whole-number division, dropping any part of a second.
 */
#include "vpn/elapsed_format.h"

QString fmtElapsed(qint64 ms) {
    const qint64 totalSeconds = ms / 1000;
    const qint64 h = totalSeconds / 3600;
    // Whole minutes less those already counted as hours. For 3723000 ms: 3723 s, h = 1, m = 62 -
    // 60 = 2, s = 3723 - 3720 = 3, giving "1:02:03".
    const qint64 m = totalSeconds / 60 - 60 * h;
    const qint64 s = totalSeconds - 60 * (totalSeconds / 60);
    const QString mm = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    const QString ss = QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    if (h < 1) return mm + QLatin1Char(':') + ss;
    return QString::number(h) + QLatin1Char(':') + mm + QLatin1Char(':') + ss;
}
