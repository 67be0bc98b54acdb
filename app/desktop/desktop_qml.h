#pragma once
// QML registration of the desktop settings as the singleton DesktopSettings.

#include "desktop/desktop_settings.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

class QQmlEngine;

struct DesktopSettingsForeign {
    Q_GADGET
    QML_FOREIGN(DesktopSettings)
    QML_NAMED_ELEMENT(DesktopSettings)
    QML_SINGLETON

public:
    static DesktopSettings* create(QQmlEngine*, QJSEngine*) {
        QJSEngine::setObjectOwnership(&DesktopSettings::instance(), QJSEngine::CppOwnership);
        return &DesktopSettings::instance();
    }
};
