#pragma once
// What the app root fixes for the whole application.

#include "platform/app_identity.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppRoot : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString localeName READ localeName CONSTANT)

public:
    static constexpr auto appTitle = AppIdentity::applicationName;

    explicit AppRoot(QObject* parent = nullptr)
        : QObject(parent) {}

    QString title() const { return QString::fromUtf8(appTitle); }
    // The locale the catalogue chosen at start-up shows dates and numbers in.
    QString localeName() const { return QLocale().name(); }
};
