// scan-folder PATH [--quarantine]: hashes a folder's files and matches them against the malware
// database; with --quarantine every copy of every threat found is moved into the quarantine.
#include "cli_text.h"
#include "quarantine_json.h"
#include "scan/native_path.h"
#include "scan/quarantine_exception.h"
#include "scan_setup.h"

#include <QJsonArray>

namespace {

// Each copy on its own: one that cannot be moved (changed since the scan, a folder) stays and is
// listed under "notQuarantined" with the refusal's error.
void quarantineThreats(cli::CliContext& ctx, const DeviceScanResult& result, QJsonObject& json) {
    QuarantineStore store(cli::quarantineFolder(ctx));
    QJsonArray moved;
    QJsonArray refused;
    for (const DeviceThreat& threat : result.threats) {
        for (const QByteArray& path : threat.nativePaths) {
            try {
                const QuarantineEntry entry = store.add(path, threat.sha256, threat.name, threat.reason);
                moved.append(cli::quarantineEntryJson(entry));
                ctx.say(PelmoraCli::tr("quarantined: %1 (%2)").arg(entry.path(), entry.id));
            } catch (const QuarantineException& refusal) {
                refused.append(QJsonObject{{"path", scan::displayPath(path)}, {"error", refusal.error()}});
                ctx.note(PelmoraCli::tr("not quarantined: %1: %2")
                             .arg(scan::displayPath(path), refusal.toString()));
            }
        }
    }
    json.insert("quarantined", moved);
    json.insert("notQuarantined", refused);
}

QCoro::Task<QJsonObject> scanFolder(cli::CliContext& ctx) {
    QStringList args = ctx.args();
    const bool moveThreats = args.removeAll(QStringLiteral("--quarantine")) > 0;
    if (args.size() != 1) ctx.usageError(PelmoraCli::tr("scan-folder takes one path"));
    const qsizetype pathArg = ctx.args().indexOf(args[0]);
    cli::ScanServices services = co_await cli::scanServices(ctx);
    co_await cli::loadMalwareDb(*services.db);
    DeviceScanService scanner(*services.db, *services.scanner, {});
    auto bar = std::make_shared<cli::CliProgress>(ctx.progress(PelmoraCli::tr("Hashing")));
    const DeviceScanResult result =
        co_await scanner.scanNativeFolder(ctx.nativeArg(pathArg), cli::progressBar(bar));
    bar->finish();
    cli::sayDeviceScan(ctx, result, DeviceScanService::folderCapText());
    QJsonObject json = cli::deviceScanJson(result);
    if (moveThreats) quarantineThreats(ctx, result, json);
    co_return json;
}

} // namespace

PELMORA_CLI_COMMAND("scan-folder", "scan-folder PATH [--quarantine]", scanFolder);
