#pragma once
// The kill switch holding traffic back as a screen without a connection of its own sees it (the
// sign-in screen): the tunnel service's word that its table is in place while no tunnel carries
// traffic, and the way to the switch's setting. Without it a block that outlived the session (the
// persistent kill switch after a reboot) would leave a signed-out user no way to lift it.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class KillSwitchBlock : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // KillSwitchSetting::blockedText of the reported stage while the table is in place (or the
    // stored switch guards a wanted tunnel); else empty.
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    explicit KillSwitchBlock(QObject* parent = nullptr);

    QString text() const;
    // The settings page, where the switch is turned off.
    Q_INVOKABLE void openSettings();

signals:
    void textChanged();
};
