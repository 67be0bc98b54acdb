// link URL: looks one link up online.
#include "scan_setup.h"

namespace {

// Passes its one argument to the scanner and reports the verdict; the malware database is created
// with the scanner but not loaded here.
QCoro::Task<QJsonObject> scanLink(cli::CliContext& ctx) {
    if (ctx.args().size() != 1) ctx.usageError(QStringLiteral("link takes one URL"));
    cli::ScanServices services = co_await cli::scanServices(ctx);
    const UrlScanResult result = co_await services.scanner->scanUrl(ctx.args().first());
    // The category is optional: without one the line ends after the verdict and the JSON holds
    // null.
    ctx.say(QStringLiteral("verdict: %1%2")
                .arg(scanVerdictCode(result.verdict),
                     result.category ? " (" + *result.category + ")" : QString()));
    co_return QJsonObject{{"verdict", scanVerdictCode(result.verdict)},
                          {"category", cli::optionalJson(result.category)}};
}

} // namespace

PELMORA_CLI_COMMAND("link", "link URL", scanLink);
