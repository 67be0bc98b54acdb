#pragma once
// Which catalogue the app speaks: the first of the user's UI languages that has one, else English.

#include <QLocale>
#include <QString>

class QTranslator;

namespace UserLanguage {

inline constexpr auto catalogueFolder = ":/qt/qml/Pelmora/i18n";
inline constexpr auto fallbackLocale = "en_US";

// Loads into translator the catalogue for the first of user.uiLanguages() that has one, English
// when none has, and returns the locale dates and numbers are shown in: the user's own where it
// speaks the catalogue's language, else the catalogue's.
QLocale load(QTranslator& translator, const QLocale& user,
             const QString& folder = QString::fromLatin1(catalogueFolder));

} // namespace UserLanguage
