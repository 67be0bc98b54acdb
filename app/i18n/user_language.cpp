#include "user_language.h"

#include <QTranslator>

namespace UserLanguage {

QLocale load(QTranslator& translator, const QLocale& user, const QString& folder) {
    const QString name = QStringLiteral("pelmora");
    const QString prefix = QStringLiteral("_");
    // Without a catalogue for any of the user's languages (or in the C locale) the app speaks English.
    if (user.language() == QLocale::C || !translator.load(user, name, prefix, folder))
        if (!translator.load(QLocale(QString::fromLatin1(fallbackLocale)), name, prefix, folder))
            return QLocale(QString::fromLatin1(fallbackLocale));
    const QLocale spoken(translator.language());
    return spoken.language() == user.language() ? user : spoken;
}

} // namespace UserLanguage
