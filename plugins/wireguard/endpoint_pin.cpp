/*
 * Rewrites a wg-quick configuration so that its peer endpoint is numeric. pin() takes the endpoint
 * from the parsed configuration, has the kill switch resolve it, and passes the result to
 * withEndpoint(), which edits the text line by line.
 */
#include "endpoint_pin.h"

#include "kill_switch.h"
#include "tunnel_config.h"

#include <QStringList>

namespace EndpointPin {

QString withEndpoint(const QString& wgQuickConfig, const QString& endpoint) {
    QStringList lines = wgQuickConfig.split(QLatin1Char('\n'));
    bool peer = false;
    for (QString& line : lines) {
        // Comments and blanks are cut for matching only, so "[Peer] # home" still opens a peer
        // section.
        const QString content = line.section(QLatin1Char('#'), 0, 0).trimmed();
        if (content.startsWith(QLatin1Char('['))) {
            peer = content.compare(QLatin1String("[peer]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!peer || content.section(QLatin1Char('='), 0, 0)
                             .trimmed()
                             .compare(QLatin1String("endpoint"), Qt::CaseInsensitive) != 0)
            continue;
        line = QStringLiteral("Endpoint = ") + endpoint;
        break;
    }
    return lines.join(QLatin1Char('\n'));
}

QString pin(const QString& wgQuickConfig) {
    const QString endpoint = TunnelConfig::parse(wgQuickConfig).peerEndpoint;
    if (endpoint.isEmpty()) return wgQuickConfig;
    const auto [address, port] = KillSwitch::resolveEndpoint(endpoint);
    // An IPv6 address has colons of its own, so brackets must set it apart from the port.
    const QString numeric = address.contains(QLatin1Char(':'))
                                ? QStringLiteral("[%1]:%2").arg(address).arg(port)
                                : QStringLiteral("%1:%2").arg(address).arg(port);
    return withEndpoint(wgQuickConfig, numeric);
}

} // namespace EndpointPin
