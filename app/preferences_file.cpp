/*
 * Turns the error state that QSettings keeps silently into a PreferencesException. Opening only
 * constructs the store, so a caller learns of a failed read through checkReadable and of a failed
 * write through commit.
 */
#include "preferences_file.h"

#include "preferences_exception.h"

namespace {
QString statusText(QSettings::Status status) {
    switch (status) {
    case QSettings::NoError:
        return QStringLiteral("no error");
    case QSettings::AccessError:
        return QStringLiteral("access error");
    case QSettings::FormatError:
        return QStringLiteral("format error");
    }
    return QStringLiteral("unknown error");
}
} // namespace

PreferencesException::PreferencesException(QSettings::Status status)
    : std::runtime_error(QStringLiteral("PreferencesException(%1)").arg(statusText(status)).toStdString())
    , m_status(status) {}

std::unique_ptr<QSettings> PreferencesFile::open() const {
    if (m_path.isEmpty()) return std::make_unique<QSettings>();
    return std::make_unique<QSettings>(m_path, QSettings::IniFormat);
}

void PreferencesFile::commit(QSettings& settings) {
    // QSettings holds changes back and writes them later, so the status can show a failed write
    // only after this sync.
    settings.sync();
    if (settings.status() != QSettings::NoError) throw PreferencesException(settings.status());
}

void PreferencesFile::checkReadable(const QSettings& settings) {
    // A missing file is a first run, not a failure; an unreadable or malformed one is.
    if (settings.status() != QSettings::NoError) throw PreferencesException(settings.status());
}
