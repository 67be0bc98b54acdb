/*
 * Defines registerTunnelPlugin to log a warning and register no channels.
 */
#include "plugin_registrant.h"

#include "platform/log.h"

void registerTunnelPlugin(Messenger&) {
    qCWarning(lcShell) << "this build has no tunnel plug-in; connecting is unavailable";
}
