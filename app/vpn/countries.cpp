/*
 * Holds the built-in catalogue of VPN locations in two fixed lists, with lookup by code and the
 * text match behind the search. Both lists are built on first use and live until the program ends,
 * so references into them stay valid.
 */
#include "vpn/countries.h"

QVariantMap Country::toVariantMap() const {
    return {{QStringLiteral("code"), code},
            {QStringLiteral("name"), name},
            {QStringLiteral("flag"), flag},
            {QStringLiteral("tag"), tag},
            {QStringLiteral("useCases"), useCases}};
}

const std::vector<Country>& availableCountries() {
    // The order matters beyond display: countryByCode falls back to the first entry, so United
    // Kingdom has to stay in front.
    static const std::vector<Country> list{
        {"GB", "United Kingdom", "🇬🇧", "Fastest", {"Streaming", "Gambling"}},
        {"DE", "Germany", "🇩🇪", "EU hub", {"News"}},
        {"USE", "United States · East", "🇺🇸", "East coast", {"Streaming"}},
        {"USW", "United States · West", "🇺🇸", "West coast", {"Streaming"}},
        {"AU", "Australia", "🇦🇺", "Sydney", {"Streaming"}},
        {"CA", "Canada", "🇨🇦", "Toronto", {"Adult", "Gambling"}},
        {"ES", "Spain", "🇪🇸", "Madrid", {"Adult", "Gambling"}},
        {"FR", "France", "🇫🇷", "Paris", {"Streaming"}},
        {"JP", "Japan", "🇯🇵", "Tokyo", {"Streaming", "Adult"}},
        {"NL", "Netherlands", "🇳🇱", "Amsterdam", {"Adult", "News"}},
    };
    return list;
}

const std::vector<Country>& comingSoonCountries() {
    static const std::vector<Country> list{
        {"SG", "Singapore", "🇸🇬", "", {"Streaming"}},
    };
    return list;
}

const Country& countryByCode(const QString& code) {
    // Coming-soon codes are found too, so a result is not proof that the location can be used. The
    // comparison is case-sensitive: "sg" misses Singapore and gives United Kingdom.
    for (const auto* list : {&availableCountries(), &comingSoonCountries()})
        for (const Country& country : *list)
            if (country.code == code) return country;
    return availableCountries().front();
}

bool countryMatches(const Country& country, const QString& query) {
    if (query.isEmpty()) return true;
    // For example, "US" becomes "us" and finds USE and USW by code, but also Australia by name.
    const QString q = query.toLower();
    if (country.name.toLower().contains(q) || country.code.toLower().contains(q) ||
        country.tag.toLower().contains(q))
        return true;
    for (const QString& useCase : country.useCases)
        if (useCase.toLower().contains(q)) return true;
    return false;
}
