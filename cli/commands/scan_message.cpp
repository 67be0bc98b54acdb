// message [TEXT|-] [--offline]: rates a message with the scam rules and looks up its links.
#include "cli_text.h"
#include "scan/scam_rules.h"
#include "scan_setup.h"

#include <QJsonArray>

namespace {

// A message pasted or piped in; far more than any mail or chat message.
constexpr qint64 kStdinLimit = 16 * 1024 * 1024;

QCoro::Task<QJsonObject> message(cli::CliContext& ctx) {
    QStringList args = ctx.args();
    // The flag is removed wherever it stands, so "--offline TEXT" and "TEXT --offline" both leave
    // one argument for the count below.
    const bool offline = args.removeAll(QStringLiteral("--offline")) > 0;
    if (args.size() > 1) ctx.usageError(PelmoraCli::tr("message takes one text, or - for standard input"));
    // No text at all means the same as "-": the message is read from standard input, up to the
    // limit above.
    const QString text =
        args.isEmpty() || args.first() == u"-" ? ctx.readAllStdin(kStdinLimit) : args.first();
    const ScamRules rules = ScamRules::analyse(text);
    // The offline answer: the verdict of the rules with no link results to raise it, their
    // reasons, and an empty list of looked-up links.
    ScamScanResult result{rules.escalateWith({}), rules.reasons(), {}};
    // Online, the scanner's answer replaces verdict, reasons and link results together.
    if (!offline) {
        cli::ScanServices services = co_await cli::scanServices(ctx);
        result = co_await services.scanner->scanText(text);
    }
    QJsonArray urlResults;
    for (const UrlScanResult& link : result.urlResults)
        urlResults.append(QJsonObject{{"url", link.url},
                                      {"verdict", scanVerdictCode(link.verdict)},
                                      {"category", cli::optionalJson(link.category)}});
    // The score comes from the local rules in both modes, so it does not reflect what the link
    // lookups added to the verdict.
    ctx.say(PelmoraCli::tr("verdict: %1 (score %2)").arg(scanVerdictCode(result.verdict)).arg(rules.score()));
    for (const QString& reason : result.reasons)
        ctx.say(QStringLiteral("- %1").arg(reason));
    for (const UrlScanResult& link : result.urlResults)
        ctx.say(PelmoraCli::tr("link %1: %2").arg(link.url, scanVerdictCode(link.verdict)));
    // "urls" lists the links the rules found in the text, "urlResults" the ones that were looked
    // up; offline the second is empty.
    co_return QJsonObject{{"verdict", scanVerdictCode(result.verdict)},
                          {"score", rules.score()},
                          {"reasons", QJsonArray::fromStringList(result.reasons)},
                          {"urls", QJsonArray::fromStringList(rules.urls())},
                          {"urlResults", urlResults}};
}

} // namespace

PELMORA_CLI_COMMAND("message", "message [TEXT|-] [--offline]", message);
