/*
 * Defines the logging category that the tunnel's messages go to.
 */
#include "tunnel_log.h"

Q_LOGGING_CATEGORY(lcTunnel, "pelmora.tunnel")
