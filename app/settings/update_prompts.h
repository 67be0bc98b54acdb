#pragma once
// The texts of the update banner and the update gate, and the download action both share.

#include "settings/update_service.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// Parses the text as a URL and, when it parses, asks the URL opener to open it (the default download
// page instead when it is not a web link); an unparsable text does nothing and the opener's answer is
// not read.
void openDownload(const QString& url);

QString updateBannerText(const UpdateStatus& status);
QString updateGateBody(const UpdateStatus& status);

// The same for QML, on the status map UpdateNotice gives.
class UpdatePrompts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit UpdatePrompts(QObject* parent = nullptr)
        : QObject(parent) {}

    Q_INVOKABLE static QString bannerText(const QVariantMap& status);
    Q_INVOKABLE static QString gateBody(const QVariantMap& status);
    Q_INVOKABLE static void openDownload(const QString& url);
};
