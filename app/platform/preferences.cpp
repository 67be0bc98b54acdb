/*
 * Reads and writes single preferences, with each call opening its own QSettings and dropping it
 * afterwards. Setters and remove() pass their change to write(), which flushes it and turns a
 * failure into an exception.
 */
#include "platform/preferences.h"

#include "platform/app_identity.h"

namespace Preferences {
namespace {

void write(const std::function<void(QSettings&)>& change) {
    auto settings = open();
    // The change alone only touches memory; sync() does the file access, so the status is
    // meaningful only after it.
    change(*settings);
    settings->sync();
    if (settings->status() != QSettings::NoError)
        throw PreferencesException(QStringLiteral("Could not write the preferences file %1")
                                       .arg(settings->fileName())
                                       .toStdString());
}

} // namespace

std::unique_ptr<QSettings> open() {
    return std::make_unique<QSettings>(QString::fromLatin1(AppIdentity::organizationName),
                                       QString::fromLatin1(AppIdentity::applicationName));
}

std::optional<bool> boolValue(const QString& key) {
    const auto settings = open();
    // Keeps a key that was never set apart from a stored false.
    if (!settings->contains(key)) return std::nullopt;
    return settings->value(key).toBool();
}

std::optional<QStringList> stringListValue(const QString& key) {
    const auto settings = open();
    if (!settings->contains(key)) return std::nullopt;
    return settings->value(key).toStringList();
}

void setBool(const QString& key, bool value) {
    write([&](QSettings& settings) { settings.setValue(key, value); });
}

void setStringList(const QString& key, const QStringList& value) {
    write([&](QSettings& settings) { settings.setValue(key, value); });
}

// QSettings also removes keys nested below this one, so removing "a" drops "a/b" too.
void remove(const QString& key) {
    write([&](QSettings& settings) { settings.remove(key); });
}

} // namespace Preferences
