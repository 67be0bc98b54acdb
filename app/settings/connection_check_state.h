#pragma once

#include "vpn/connection_check.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

// The settings page's connection check: run on a tap, it reads the system's state and shows what
// it found in plain words, the lines that tell of a leak marked.
class ConnectionCheckState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(bool leakFound READ leakFound NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    // [{text, warning}], empty before the first check.
    Q_PROPERTY(QVariantList findings READ findings NOTIFY changed)

public:
    using Source = std::function<QCoro::Task<ConnectionCheck::SystemState>()>;

    explicit ConnectionCheckState(QObject* parent = nullptr);

    // Where the state comes from: the system, unless a recorded one is set (the screen tour runs
    // without a tunnel). An empty source puts the system back.
    static void setSource(Source source);

    // One check at a time; a tap while one runs does nothing.
    Q_INVOKABLE void run();

    bool running() const { return m_running; }
    bool leakFound() const { return m_leakFound; }
    QString summary() const;
    QVariantList findings() const { return m_findings; }

signals:
    void changed();

private:
    QCoro::Task<> check();

    bool m_running = false;
    bool m_checked = false;
    bool m_failed = false;
    bool m_leakFound = false;
    QVariantList m_findings;
};
