// breaches: the dark web monitor's summary of the watched addresses.
#include "backend/brain.h"
#include "cli_backend.h"
#include "cli_command.h"
#include "cli_text.h"

#include <QJsonArray>

namespace {

// An absent text becomes JSON null rather than an undefined value, so its key stays in the object.
QJsonValue optionalText(const std::optional<QString>& text) {
    return text ? QJsonValue(*text) : QJsonValue();
}

// Arguments are checked before the backend starts, and a user is required before the request. Each
// loop then fills the JSON and the plain lines side by side; say() drops the latter in JSON mode.
QCoro::Task<QJsonObject> breaches(cli::CliContext& ctx) {
    if (!ctx.args().isEmpty())
        ctx.usageError(PelmoraCli::tr("%1 takes no arguments").arg(QStringLiteral("breaches")));
    co_await cli::ensureBackend();
    cli::requireUser();
    const DwmSummary summary = co_await Brain::instance().listBreaches();
    QJsonArray assets;
    for (const DwmAsset& asset : summary.assets) {
        assets.append(QJsonObject{{QStringLiteral("kind"), asset.kind},
                                  {QStringLiteral("value"), asset.value},
                                  {QStringLiteral("status"), asset.status}});
        // Pads short statuses to eight characters so that the addresses line up: a six-letter
        // status gets two spaces more. Longer ones are not cut and push the address to the right.
        ctx.say(QStringLiteral("%1  %2").arg(asset.status.leftJustified(8), asset.value));
    }
    QJsonArray hits;
    for (const DwmHit& hit : summary.hits) {
        // Converted to UTC before formatting, so the JSON does not depend on the time zone the
        // date arrived in. Without a date the field becomes null.
        const std::optional<QString> date =
            hit.breachDate ? std::optional<QString>(hit.breachDate->toUTC().toString(Qt::ISODate))
                           : std::nullopt;
        hits.append(
            QJsonObject{{QStringLiteral("breachName"), hit.breachName},
                        {QStringLiteral("breachTitle"), optionalText(hit.breachTitle)},
                        {QStringLiteral("breachDate"), optionalText(date)},
                        {QStringLiteral("dataClasses"), QJsonArray::fromStringList(hit.dataClasses)}});
        // Each optional part brings its own punctuation, so a missing one leaves no stray brackets
        // or colon. Title X, year 2019 and classes A and B give "breach  X (2019): A, B"; with
        // neither date nor classes it is "breach  X".
        ctx.say(
            QStringLiteral("breach  %1%2%3")
                .arg(hit.breachTitle.value_or(hit.breachName),
                     hit.breachDate ? QStringLiteral(" (%1)").arg(hit.breachDate->date().year()) : QString(),
                     hit.dataClasses.isEmpty()
                         ? QString()
                         : QStringLiteral(": ") + hit.dataClasses.join(QStringLiteral(", "))));
    }
    ctx.say(PelmoraCli::tr("%1 breach(es) found; monitoring is %2.")
                .arg(summary.totalHits)
                .arg(summary.enabled ? PelmoraCli::tr("on") : PelmoraCli::tr("off")));
    co_return QJsonObject{{QStringLiteral("enabled"), summary.enabled},
                          {QStringLiteral("totalHits"), summary.totalHits},
                          {QStringLiteral("assets"), assets},
                          {QStringLiteral("hits"), hits}};
}

} // namespace

PELMORA_CLI_COMMAND("breaches", "breaches", breaches);
