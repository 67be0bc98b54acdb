// scan-folder PATH: hashes a folder's files and matches them against the malware database.
#include "cli_text.h"
#include "scan_setup.h"

namespace {

QCoro::Task<QJsonObject> scanFolder(cli::CliContext& ctx) {
    if (ctx.args().size() != 1) ctx.usageError(PelmoraCli::tr("scan-folder takes one path"));
    cli::ScanServices services = co_await cli::scanServices(ctx);
    co_await cli::loadMalwareDb(*services.db);
    DeviceScanService scanner(*services.db, *services.scanner, {});
    auto bar = std::make_shared<cli::CliProgress>(ctx.progress(PelmoraCli::tr("Hashing")));
    const DeviceScanResult result =
        co_await scanner.scanNativeFolder(ctx.nativeArg(0), cli::progressBar(bar));
    bar->finish();
    cli::sayDeviceScan(ctx, result, DeviceScanService::folderCapText());
    co_return cli::deviceScanJson(result);
}

} // namespace

PELMORA_CLI_COMMAND("scan-folder", "scan-folder PATH", scanFolder);
