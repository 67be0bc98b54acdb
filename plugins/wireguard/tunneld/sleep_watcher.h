#pragma once

#include <QDBusConnection>
#include <QObject>

// logind's PrepareForSleep on the system bus: resumed() when the machine wakes up, when the
// network under the tunnel may be another one and the exit may have forgotten the client.
class SleepWatcher : public QObject {
    Q_OBJECT
public:
    explicit SleepWatcher(QDBusConnection bus, QObject* parent = nullptr);

signals:
    void resumed();

private slots:
    void prepareForSleep(bool sleeping);
};
