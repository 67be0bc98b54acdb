#pragma once
// "Copy diagnostics" (Settings, Help): what a user attaches when writing to support - the version,
// the system and desktop, the tunnel this run uses and the last lines of this run's log - with
// every secret redacted. The report itself is for support and stays in English.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <utility>

class DiagnosticsReport : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    struct Facts {
        QString version; // "Pelmora VPN 1.0.0 (1)"
        QString system;
        QString desktop;
        QList<std::pair<QString, QString>> run; // what the run's parts recorded (the tunnel)
        QStringList log;                        // oldest first
    };

    using QObject::QObject;

    // This process's facts and kept log.
    static Facts gather();
    // The report's text, redacted.
    static QString compose(const Facts& facts);
    static QString copiedText();

    // Puts the report on the clipboard and says so.
    Q_INVOKABLE void copy();
};
