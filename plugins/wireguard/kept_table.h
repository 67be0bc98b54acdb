#pragma once

#include "kill_switch_rules.h"

#include <QString>

#include <optional>

// The persistent kill switch's record in the service's state folder, which outlives a reboot: the
// values of the table in place, so that the service started at boot puts the same table back
// before the network is up. Root's alone (0600, in the service's 0700 folder); no secret in it.
namespace KeptTable {

// The rules last put in place; none without a record or with one that does not parse. Whether
// IPv6 is there is for the caller to say on this boot.
std::optional<KillSwitchRules> read(const QString& path);
// Answers whether it was written.
bool write(const QString& path, const KillSwitchRules& rules);
void remove(const QString& path);

} // namespace KeptTable
