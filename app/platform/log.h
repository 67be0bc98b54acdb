#pragma once

#include <QDebug>
#include <QLoggingCategory>
#include <QString>

// Logging categories ("pelmora.<name>"); a subsystem may keep its own in its folder instead.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcShell)
Q_DECLARE_LOGGING_CATEGORY(lcBackend)
Q_DECLARE_LOGGING_CATEGORY(lcVpn)
Q_DECLARE_LOGGING_CATEGORY(lcAccount)
Q_DECLARE_LOGGING_CATEGORY(lcHome)
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
Q_DECLARE_LOGGING_CATEGORY(lcCli)
Q_DECLARE_LOGGING_CATEGORY(lcDevserver)

// What a secret prints as: never a character of it, nor whether it is empty.
QString redacted();

// A value marked secret. It can be carried and read on purpose with reveal(), but printing it
// (QDebug, text conversion) shows only redacted().
class Sensitive {
public:
    Sensitive() = default;
    // Remembered for the redaction of texts that leave the process (see redaction.h).
    explicit Sensitive(QString value);

    const QString& reveal() const { return m_value; }
    bool isEmpty() const { return m_value.isEmpty(); }
    QString toString() const { return redacted(); }
    bool operator==(const Sensitive&) const = default;

private:
    QString m_value;
};

QDebug operator<<(QDebug debug, const Sensitive& value);
