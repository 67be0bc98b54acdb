#pragma once

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The account's Threat Protection switch as the home screen shows it: unknown until read,
// changed at once on a tap and put back when the backend refuses to save it.
class ThreatProtectionSetting : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The home screen owns its Threat Protection setting.")
    // true, false, or undefined while not yet read.
    Q_PROPERTY(QVariant enabled READ enabledValue NOTIFY enabledChanged)

public:
    explicit ThreatProtectionSetting(QObject* parent = nullptr);

    // Reads the switch; a failure leaves the value as it was.
    Q_INVOKABLE void load();
    Q_INVOKABLE void set(bool value);

    std::optional<bool> enabled() const { return m_enabled; }
    QVariant enabledValue() const;
    // Shows a value without saving it (a screen's optimistic change and its revert).
    void setEnabled(std::optional<bool> value);

    // Writes the switch for the signed-in account: nothing when it was saved, else the failure's text.
    static QCoro::Task<std::optional<QString>> save(bool value);
    // "Could not save: " and the failure's text, as both screens show it.
    static QString saveFailureText(const QString& failure);

signals:
    void enabledChanged();

private:
    QCoro::Task<> loadTask();
    QCoro::Task<> saveTask(bool value, std::optional<bool> previous);

    std::optional<bool> m_enabled;
};
