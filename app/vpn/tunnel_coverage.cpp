/*
 * Reads a wg-quick text line by line and looks for both default routes in its peer sections.
 */
#include "vpn/tunnel_coverage.h"

#include <QStringList>

bool carriesAllTraffic(const QString& wgQuickConfig) {
    bool v4 = false;
    bool v6 = false;
    bool peer = false;
    for (QString line : wgQuickConfig.split(QLatin1Char('\n'))) {
        line = line.section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            peer = line.compare(QLatin1String("[peer]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!peer || line.section(QLatin1Char('='), 0, 0)
                             .trimmed()
                             .compare(QLatin1String("allowedips"), Qt::CaseInsensitive) != 0)
            continue;
        for (const QString& entry : line.section(QLatin1Char('='), 1).split(QLatin1Char(','))) {
            v4 = v4 || entry.trimmed() == QLatin1String("0.0.0.0/0");
            v6 = v6 || entry.trimmed() == QLatin1String("::/0");
        }
    }
    return v4 && v6;
}
