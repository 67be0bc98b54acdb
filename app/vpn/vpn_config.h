#pragma once

#include <QString>

// The configuration of one connection, as the backend hands it out.
struct VpnConfig {
    QString endpoint;
    QString wgQuickConfig;
};
