// locations [QUERY]: the catalogue, filtered by the locations screen's matching rule.
#include "cli_command.h"
#include "cli_text.h"
#include "vpn/countries.h"

#include <QJsonArray>

namespace {

// Prints each match while collecting it, so the text lines and the JSON array have the same
// entries in the same order.
QJsonArray matching(cli::CliContext& ctx, const std::vector<Country>& list, const QString& query) {
    QJsonArray out;
    for (const Country& country : list) {
        if (!countryMatches(country, query)) continue;
        out.append(QJsonObject::fromVariantMap(country.toVariantMap()));
        // The code is padded to four characters to line the names up: a two-letter code gets two
        // spaces, and a longer one than four is kept whole.
        ctx.say(QStringLiteral("%1  %2  %3%4")
                    .arg(country.flag, country.code.leftJustified(4), country.name,
                         country.tag.isEmpty() ? QString() : QStringLiteral(" — ") + country.tag));
    }
    return out;
}

QCoro::Task<QJsonObject> locations(cli::CliContext& ctx) {
    if (ctx.args().size() > 1) ctx.usageError(PelmoraCli::tr("locations takes at most one query"));
    const QString query = ctx.args().value(0);
    // Each title must be printed before its matching() call, which prints the rows. The title
    // appears even when nothing under it matches.
    ctx.say(QString::fromUtf8(availableCountriesTitle));
    const QJsonArray available = matching(ctx, availableCountries(), query);
    ctx.say(QString::fromUtf8(comingSoonCountriesTitle));
    const QJsonArray comingSoon = matching(ctx, comingSoonCountries(), query);
    co_return QJsonObject{{QStringLiteral("available"), available},
                          {QStringLiteral("comingSoon"), comingSoon}};
}

} // namespace

PELMORA_CLI_COMMAND("locations", "locations [QUERY]", locations);
