#pragma once

#include "settings/update_service.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The pending update as the home screen shows it: a mandatory update gates the whole screen, an
// available one is a banner until it is dismissed. A dismissal holds until the app restarts, so a
// home screen built again after signing in does not bring the banner back.
class UpdateNotice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The home screen owns its update notice.")
    Q_PROPERTY(QVariantMap status READ statusMap NOTIFY statusChanged)
    Q_PROPERTY(bool dismissed READ dismissed NOTIFY dismissedChanged)
    Q_PROPERTY(bool showsGate READ showsGate NOTIFY statusChanged)
    Q_PROPERTY(bool showsBanner READ showsBanner NOTIFY showsBannerChanged)

public:
    explicit UpdateNotice(QObject* parent = nullptr);

    // Asks the update service; an answer of no update keeps the status shown.
    QCoro::Task<> check();
    Q_INVOKABLE void dismiss();

    const UpdateStatus& status() const { return m_status; }
    QVariantMap statusMap() const { return m_status.toVariantMap(); }
    bool dismissed() const;
    bool showsGate() const { return m_status.kind == UpdateKind::mandatory; }
    bool showsBanner() const { return m_status.kind == UpdateKind::available && !dismissed(); }

signals:
    void statusChanged();
    void dismissedChanged();
    void showsBannerChanged();

private:
    UpdateStatus m_status;
};
