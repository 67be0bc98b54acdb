/*
 * Places the quarantine folder under the data directory and builds the JSON object for an entry,
 * shared by the quarantine and scan-folder commands.
 */
#include "quarantine_json.h"

namespace cli {

QString quarantineFolder(const CliContext& ctx) {
    return ctx.dataDir() + QStringLiteral("/quarantine");
}

QJsonObject quarantineEntryJson(const QuarantineEntry& entry) {
    return {{"id", entry.id},
            {"path", entry.path()},
            {"sha256", entry.sha256},
            {"name", entry.name},
            {"reason", entry.reason},
            {"date", entry.date.toString(Qt::ISODate)},
            {"state", QuarantineEntry::stateName(entry.state)}};
}

} // namespace cli
