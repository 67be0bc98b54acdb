#pragma once
// QML registration of the apps outside the VPN as the singleton ExcludedApps.

#include "desktop/excluded_apps.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

class QQmlEngine;

struct ExcludedAppsForeign {
    Q_GADGET
    QML_FOREIGN(ExcludedApps)
    QML_NAMED_ELEMENT(ExcludedApps)
    QML_SINGLETON

public:
    static ExcludedApps* create(QQmlEngine*, QJSEngine*) {
        QJSEngine::setObjectOwnership(&ExcludedApps::instance(), QJSEngine::CppOwnership);
        return &ExcludedApps::instance();
    }
};
