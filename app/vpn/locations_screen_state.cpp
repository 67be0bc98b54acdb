/*
 * Filters the available and coming-soon countries by the typed query and closes the page with the
 * picked code or with nothing. No filtered list is stored: a new query just emits queryChanged,
 * and bindings on the lists, the empty flag and the empty text then call the getters again. Both
 * ways out emit answered before they pop the page.
 */
#include "vpn/locations_screen_state.h"

#include "navigation/navigator.h"
#include "platform/feedback.h"
#include "vpn/countries.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

QVariantList matching(const std::vector<Country>& list, const QString& query, const QString& current) {
    QVariantList rows;
    for (const Country& country : list) {
        // The current location gets no exemption: when it does not match the query, its row goes
        // too.
        if (!countryMatches(country, query)) continue;
        QVariantMap row = country.toVariantMap();
        row.insert(QStringLiteral("current"), country.code == current);
        rows.append(row);
    }
    return rows;
}

} // namespace

LocationsScreenState::LocationsScreenState(QString currentCode, QObject* parent)
    : QObject(parent)
    , m_currentCode(std::move(currentCode)) {}

QObject* LocationsScreenState::fromArgs(const QVariantMap& args) {
    return new LocationsScreenState(args.value(QStringLiteral("currentCode")).toString());
}

void LocationsScreenState::setQuery(const QString& query) {
    if (query == m_query) return;
    m_query = query;
    emit queryChanged();
}

QVariantList LocationsScreenState::available() const {
    return matching(availableCountries(), m_query, m_currentCode);
}

QVariantList LocationsScreenState::comingSoon() const {
    return matching(comingSoonCountries(), m_query, m_currentCode);
}

bool LocationsScreenState::isEmpty() const {
    // An empty list counts as having no match. The test is the same countryMatches that fills the
    // rows, so the page reads as empty exactly when both lists come out without rows.
    const auto none = [this](const std::vector<Country>& list) {
        return std::none_of(list.begin(), list.end(),
                            [this](const Country& c) { return countryMatches(c, m_query); });
    };
    return none(availableCountries()) && none(comingSoonCountries());
}

QString LocationsScreenState::emptyText() const {
    return QCoreApplication::translate("LocationsScreen", "No location matches “%1”.").arg(m_query);
}

QString LocationsScreenState::availableTitle() {
    return QCoreApplication::translate("Countries", availableCountriesTitle);
}

QString LocationsScreenState::comingSoonTitle() {
    return QCoreApplication::translate("Countries", comingSoonCountriesTitle);
}

void LocationsScreenState::pick(const QString& code) {
    const auto& list = availableCountries();
    // Checked against the whole available list, not the filtered rows, so a coming-soon or unknown
    // code ends here without feedback or an answer.
    if (std::none_of(list.begin(), list.end(), [&](const Country& c) { return c.code == code; })) return;
    Feedback::instance().selectionClick();
    emit answered(code);
    Navigator::instance().pop(code);
}

void LocationsScreenState::back() {
    emit answered(QVariant());
    Navigator::instance().pop();
}
