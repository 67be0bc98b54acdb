#pragma once

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "platform/desktop.h"

// The kill-switch switch as a screen shows it: the value at once, then the tunnel told. A refusal
// (a tunnel up that does not carry all traffic) puts it back to off and says why in a snack bar.
class KillSwitchToggle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens get the kill switch from their state.")
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    Q_PROPERTY(bool available READ available CONSTANT)

public:
    explicit KillSwitchToggle(QObject* parent = nullptr);

    // The switch exists where the tunnel has one: on Linux.
    static constexpr bool availableOn(Desktop desktop) { return desktop == Desktop::Linux; }
    bool available() const { return availableOn(runningDesktop()); }
    bool enabled() const { return m_enabled; }

    Q_INVOKABLE void setEnabled(bool value);
    Q_INVOKABLE void toggle() { setEnabled(!m_enabled); }

signals:
    void enabledChanged();

private:
    QCoro::Task<> apply(bool value);
    void show(bool value);

    bool m_enabled;
};
