#pragma once
// Opens the per-user key-value preferences store. The default is the application's own
// QSettings (named from the organisation and application names); tests and tools may name a file.

#include <QSettings>
#include <QString>
#include <memory>

class PreferencesFile {
public:
    PreferencesFile() = default;
    explicit PreferencesFile(QString path)
        : m_path(std::move(path)) {}

    std::unique_ptr<QSettings> open() const;

    // Writes pending changes out and throws PreferencesException when that failed.
    static void commit(QSettings& settings);
    // Throws PreferencesException when reading the store failed.
    static void checkReadable(const QSettings& settings);

private:
    QString m_path;
};
