/*
 * Keeps the last tunnel start request as JSON so that it can be started again, and tells whether a
 * kept request fits the kept kill switch rules. A request is handed back only if its configuration
 * still parses, so callers never receive one that a start would reject for its text.
 */
#include "kept_tunnel.h"

#include "kill_switch.h"
#include "tunnel_config.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

const QString serverKey = QStringLiteral("serverAddress");
const QString configKey = QStringLiteral("wgQuickConfig");
const QString locationKey = QStringLiteral("location");

} // namespace

namespace KeptTunnel {

std::optional<TunnelStartRequest> read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(file.read(64 * 1024)).object();
    // The configuration and location must be strings; a missing server address is let through as
    // an empty one.
    if (!object.value(configKey).isString() || !object.value(locationKey).isString()) return std::nullopt;
    TunnelStartRequest request{object.value(serverKey).toString(),
                               object.value(configKey).toString(),
                               {},
                               object.value(locationKey).toString()};
    try {
        // What a start would refuse (hooks, no key) is no tunnel to bring back.
        TunnelConfig::parse(request.wgQuickConfig);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return request;
}

bool write(const QString& path, const TunnelStartRequest& request) {
    const QJsonObject object{{serverKey, request.serverAddress},
                             {configKey, request.wgQuickConfig},
                             {locationKey, request.location}};
    // The steps stop at the first failure, and without the commit the old record stays as it was.
    QSaveFile file(path);
    // Owner-only before the key is written into it.
    return file.open(QIODevice::WriteOnly) &&
           file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
           file.write(QJsonDocument(object).toJson(QJsonDocument::Compact)) >= 0 && file.commit();
}

void remove(const QString& path) {
    if (!path.isEmpty()) QFile::remove(path);
}

bool passes(const TunnelStartRequest& request, const KillSwitchRules& rules) {
    try {
        const QString endpoint = TunnelConfig::parse(request.wgQuickConfig).peerEndpoint;
        // The kept text names the address it was pinned to, so nothing is looked up here.
        const auto [address, port] = KillSwitch::resolveEndpoint(endpoint);
        return address == rules.endpointAddress && port == rules.endpointPort;
    } catch (const std::exception&) {
        // An endpoint that cannot be read counts as no match, so the caller gets an answer and no
        // exception.
        return false;
    }
}

} // namespace KeptTunnel
