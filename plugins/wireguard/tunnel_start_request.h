#pragma once

#include "platform/tunnel_protocol.h"

// What a start asks for, as the plug-in's backends and the service take it.
using TunnelStartRequest = TunnelProtocol::StartArguments;
