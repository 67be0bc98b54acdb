#pragma once
// The quarantine as the commands print it.
#include "cli_command.h"
#include "scan/quarantine_store.h"

#include <QJsonObject>

namespace cli {

// The quarantine folder of --data-dir (the app's own by default).
QString quarantineFolder(const CliContext& ctx);
QJsonObject quarantineEntryJson(const QuarantineEntry& entry);

} // namespace cli
