#pragma once
// QML registration of the download check setting as the singleton DownloadCheckSetting.
#include "scan/download_check_setting.h"

#include <QJSEngine>
#include <QtQml/qqml.h>

class QQmlEngine;

struct DownloadCheckSettingForeign {
    Q_GADGET
    QML_FOREIGN(DownloadCheckSetting)
    QML_NAMED_ELEMENT(DownloadCheckSetting)
    QML_SINGLETON

public:
    static DownloadCheckSetting* create(QQmlEngine*, QJSEngine*) {
        QJSEngine::setObjectOwnership(&DownloadCheckSetting::instance(), QJSEngine::CppOwnership);
        return &DownloadCheckSetting::instance();
    }
};
