#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

// One VPN location of the built-in catalogue.
struct Country {
    QString code;
    QString name;
    QString flag;
    QString tag;
    QStringList useCases;

    bool operator==(const Country&) const = default;
    // The record as QML and the CLI's JSON see it.
    QVariantMap toVariantMap() const;
};

// The two lists in display order, with their section titles.
constexpr auto availableCountriesTitle = QT_TRANSLATE_NOOP("Countries", "Available now");
constexpr auto comingSoonCountriesTitle = QT_TRANSLATE_NOOP("Countries", "Coming soon");
const std::vector<Country>& availableCountries();
const std::vector<Country>& comingSoonCountries();

// The location with exactly this code, else United Kingdom. Never fails.
const Country& countryByCode(const QString& code);

// The locations screen's search rule: name, code, tag, then use cases, case-insensitive
// substring; an empty query matches everything and is not trimmed.
bool countryMatches(const Country& country, const QString& query);
