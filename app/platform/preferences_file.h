#pragma once
// Where a preference store reads and writes: the application's own preferences by default, or a
// named file (tests use one to start a "new process" over the same data, or to make writes fail).

#include "platform/preferences.h"

#include <QSettings>
#include <QString>
#include <memory>

class PreferencesFile {
public:
    PreferencesFile() = default;
    explicit PreferencesFile(QString path)
        : m_path(std::move(path)) {}

    std::unique_ptr<QSettings> open() const;

    // Writes pending changes out; throws PreferencesException when that failed.
    static void commit(QSettings& settings);
    // Throws PreferencesException when the store could not be read.
    static void checkReadable(const QSettings& settings);

private:
    QString m_path;
};
