#pragma once

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "platform/desktop.h"

// The kill-switch switch as a screen shows it: the value at once, then the tunnel told. A refusal
// (a tunnel up that does not carry all traffic) puts it back to off and says why in a snack bar;
// a switch left on over such a tunnel (connected after it was turned on) carries a note saying so.
// Its persistent switch (the block kept while the app is not running) works alike.
class KillSwitchToggle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens get the kill switch from their state.")
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    Q_PROPERTY(bool available READ available CONSTANT)
    Q_PROPERTY(QString note READ note NOTIFY noteChanged)
    Q_PROPERTY(bool persistent READ persistent NOTIFY persistentChanged)

public:
    explicit KillSwitchToggle(QObject* parent = nullptr);

    // The switch exists where the tunnel has one: on Linux.
    static constexpr bool availableOn(Desktop desktop) { return desktop == Desktop::Linux; }
    bool available() const { return availableOn(runningDesktop()); }
    bool enabled() const { return m_enabled; }
    // KillSwitchSetting::unguardedNote for the stored setting and the tunnel that is up.
    QString note() const;

    Q_INVOKABLE void setEnabled(bool value);
    Q_INVOKABLE void toggle() { setEnabled(!m_enabled); }
    bool persistent() const { return m_persistent; }
    Q_INVOKABLE void setPersistent(bool value);
    Q_INVOKABLE void togglePersistent() { setPersistent(!m_persistent); }

signals:
    void enabledChanged();
    void noteChanged();
    void persistentChanged();

private:
    QCoro::Task<> apply(bool value);
    QCoro::Task<> applyPersistent(bool value);
    void show(bool value);
    void showPersistent(bool value);

    bool m_enabled;
    bool m_persistent;
};
