#pragma once
// Failure of the per-user preferences store (the file could not be read or written).

#include <QSettings>
#include <QString>
#include <stdexcept>

class PreferencesException : public std::runtime_error {
public:
    explicit PreferencesException(QSettings::Status status);
    QSettings::Status status() const { return m_status; }

private:
    QSettings::Status m_status;
};
