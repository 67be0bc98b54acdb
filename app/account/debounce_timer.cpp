/*
 * Runs the delay on a child QTimer and passes its timeout on as fired(); a start() during a
 * running delay begins it anew.
 */
#include "account/debounce_timer.h"

#include <QTimer>

QtDebounceTimer::QtDebounceTimer(QObject* parent)
    : DebounceTimer(parent)
    , m_timer(new QTimer(this)) {
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &DebounceTimer::fired);
}

void QtDebounceTimer::start(int delayMs) {
    m_timer->start(delayMs);
}

void QtDebounceTimer::stop() {
    m_timer->stop();
}

bool QtDebounceTimer::isActive() const {
    return m_timer->isActive();
}
