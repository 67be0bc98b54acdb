#pragma once

#include <QString>

// True when a wg-quick text routes all traffic into the tunnel: its AllowedIPs hold both
// 0.0.0.0/0 and ::/0. Only such a tunnel gets the kill switch.
bool carriesAllTraffic(const QString& wgQuickConfig);
