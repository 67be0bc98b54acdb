/*
 * Opens either the application's store or a named INI file, and turns QSettings status codes into
 * exceptions. Callers open() a store, checkReadable() it before relying on its values, and
 * commit() it after changing them.
 */
#include "platform/preferences_file.h"

namespace {
// The caller must have seen an error status, since anything but a format error is reported as an
// access error.
[[noreturn]] void fail(const QSettings& settings, const char* what) {
    const char* reason = settings.status() == QSettings::FormatError ? "format error" : "access error";
    throw PreferencesException(QStringLiteral("Could not %1 the preferences file %2 (%3)")
                                   .arg(QLatin1String(what), settings.fileName(), QLatin1String(reason))
                                   .toStdString());
}
} // namespace

std::unique_ptr<QSettings> PreferencesFile::open() const {
    if (m_path.isEmpty()) return Preferences::open();
    return std::make_unique<QSettings>(m_path, QSettings::IniFormat);
}

void PreferencesFile::commit(QSettings& settings) {
    settings.sync();
    if (settings.status() != QSettings::NoError) fail(settings, "write");
}

void PreferencesFile::checkReadable(const QSettings& settings) {
    // A missing file is a first run, not a failure; an unreadable or malformed one is.
    if (settings.status() != QSettings::NoError) fail(settings, "read");
}
