// scan-system [--profile macos|linux] [--root DIR]: the device scan of the system's malware places.
#include "cli_text.h"
#include "scan_setup.h"

#include "scan/native_path.h"

#include <sys/stat.h>

namespace {

QCoro::Task<QJsonObject> scanSystem(cli::CliContext& ctx) {
    DeviceScanService::Options options;
    const QStringList& args = ctx.args();
    for (qsizetype i = 0; i < args.size(); ++i) {
        // A flag given last, without a value, fails this test and ends as an unknown argument.
        if (args[i] == u"--profile" && i + 1 < args.size()) {
            // The increment steps over the value, so the loop does not read it as a flag of its
            // own.
            options.profile = scan::ScanProfile::named(args[++i]);
            if (!options.profile) ctx.usageError(PelmoraCli::tr("--profile is macos or linux"));
        } else if (args[i] == u"--root" && i + 1 < args.size()) {
            // Native arguments share their index with args, so the same i picks the raw bytes of
            // the folder name.
            options.root = scan::absolutePath(ctx.nativeArg(++i), scan::workingFolder());
            // A mistyped root would otherwise scan nothing and report the system clean.
            struct stat info {};
            // stat follows symbolic links, so a link that leads to a folder is accepted as the
            // root.
            if (::stat(options.root.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
                ctx.usageError(
                    PelmoraCli::tr("--root \"%1\" is not a folder").arg(scan::displayPath(options.root)));
        } else {
            ctx.usageError(PelmoraCli::tr("unknown argument \"%1\"").arg(args[i]));
        }
    }
    cli::ScanServices services = co_await cli::scanServices(ctx);
    co_await cli::loadMalwareDb(*services.db);
    DeviceScanService scanner(*services.db, *services.scanner, options);
    auto bar = std::make_shared<cli::CliProgress>(ctx.progress(PelmoraCli::tr("Hashing")));
    const DeviceScanResult result = co_await scanner.scanSystem(cli::progressBar(bar));
    // The bar is finished before the result lines are printed.
    bar->finish();
    cli::sayDeviceScan(ctx, result, DeviceScanService::systemCapText());
    co_return cli::deviceScanJson(result);
}

} // namespace

PELMORA_CLI_COMMAND("scan-system", "scan-system [--profile macos|linux] [--root DIR]", scanSystem);
