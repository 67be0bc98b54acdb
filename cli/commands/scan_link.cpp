// link URL: looks one link up online.
#include "cli_text.h"
#include "scan_setup.h"

#include <QUrl>

namespace {

// What the command sends: a text with a scheme ("https://…", "mailto:…") or one that starts
// with a host name ("example.com/x"); a plain word names nothing to look up.
bool namesALink(const QString& text) {
    const QString typed = text.trimmed();
    if (!QUrl(typed).scheme().isEmpty()) return true;
    const QString host = QUrl(QStringLiteral("http://") + typed).host();
    return host.contains(u'.') || host.contains(u':');
}

QCoro::Task<QJsonObject> scanLink(cli::CliContext& ctx) {
    if (ctx.args().size() != 1) ctx.usageError(PelmoraCli::tr("link takes one URL"));
    if (!namesALink(ctx.args().first()))
        throw cli::CliFailure(QStringLiteral("not_a_link"), std::nullopt,
                              PelmoraCli::tr("not a link: ") + ctx.args().first());
    cli::ScanServices services = co_await cli::scanServices(ctx);
    const UrlScanResult result = co_await services.scanner->scanUrl(ctx.args().first());
    ctx.say(PelmoraCli::tr("verdict: %1%2")
                .arg(scanVerdictCode(result.verdict),
                     result.category ? " (" + *result.category + ")" : QString()));
    co_return QJsonObject{{"verdict", scanVerdictCode(result.verdict)},
                          {"category", cli::optionalJson(result.category)}};
}

} // namespace

PELMORA_CLI_COMMAND("link", "link URL", scanLink);
