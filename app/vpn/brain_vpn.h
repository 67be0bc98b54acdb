#pragma once

#include "vpn/vpn_config.h"

#include <QCoroTask>
#include <QString>

class Brain;

// Brain's VPN operation: the configuration for one location from "get-vpn-config". Throws
// BrainException for a refusal (its own conversion of function errors: the body's "error",
// else the reason phrase, else "unknown"), FormatException for an answer without the four
// text fields, and the transport's FunctionException (status 0) unchanged.
QCoro::Task<VpnConfig> getVpnConfig(Brain& brain, QString countryCode);
