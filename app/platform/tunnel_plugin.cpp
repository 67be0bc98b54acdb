/*
 * Holds the process's one plug-in in a QPointer, which becomes null when that object is destroyed;
 * from then on installed() returns null and forCall() throws. install() takes no ownership of the
 * plug-in.
 */
#include "platform/tunnel_plugin.h"

#include "platform/missing_plugin_exception.h"

#include <QPointer>

namespace {

QPointer<TunnelPlugin>& slot() {
    static QPointer<TunnelPlugin> plugin;
    return plugin;
}

} // namespace

TunnelPlugin* TunnelPlugin::installed() {
    return slot();
}

TunnelPlugin& TunnelPlugin::forCall(const char* method) {
    if (!slot())
        throw MissingPluginException(
            QStringLiteral("No implementation found for method %1 on channel %2")
                .arg(QString::fromLatin1(method), QString::fromLatin1(TunnelProtocol::controlChannel)));
    return *slot();
}

void TunnelPlugin::install(TunnelPlugin* plugin) {
    slot() = plugin;
}
