#pragma once

#include <QObject>

class QTimer;

// A one-shot delay that restarts on every start(): the password check waits for the typing to
// pause. The screen makes its own; tests hand in one they fire by hand.
class DebounceTimer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start(int delayMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void fired();
};

// A debounce on a single-shot QTimer.
class QtDebounceTimer : public DebounceTimer {
    Q_OBJECT
public:
    explicit QtDebounceTimer(QObject* parent = nullptr);
    void start(int delayMs) override;
    void stop() override;
    bool isActive() const override;

private:
    QTimer* m_timer;
};
