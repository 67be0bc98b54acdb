#pragma once

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The dark web monitor summary on the home screen: total breach hits and whether the monitor
// counts as on.
class DwmSummaryState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The home screen owns its dark web summary.")
    Q_PROPERTY(int hits READ hits NOTIFY hitsChanged)
    Q_PROPERTY(bool on READ on NOTIFY onChanged)

public:
    explicit DwmSummaryState(QObject* parent = nullptr);

    // Reads the summary; a failure leaves what was shown.
    Q_INVOKABLE void load();

    int hits() const { return m_hits; }
    bool on() const { return m_on; }

signals:
    void hitsChanged();
    void onChanged();

private:
    QCoro::Task<> loadTask();

    int m_hits = 0;
    bool m_on = false;
};
