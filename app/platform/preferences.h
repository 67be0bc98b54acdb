#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>

class PreferencesException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The per-user key-value preferences store: QSettings under the application's identity names
// (an INI file on Linux, a property list on macOS).
namespace Preferences {

// A store opened with the identity names, whatever QCoreApplication's names are.
std::unique_ptr<QSettings> open();

std::optional<bool> boolValue(const QString& key);
std::optional<QStringList> stringListValue(const QString& key);

// Each write reaches the file before it returns; a failed write throws PreferencesException.
void setBool(const QString& key, bool value);
void setStringList(const QString& key, const QStringList& value);
void remove(const QString& key);

} // namespace Preferences
