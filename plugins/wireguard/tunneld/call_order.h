#pragma once

#include "platform/next_signal.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

// Changing calls take effect in the order they came, whatever order polkit answers them in: each
// takes a ticket when it comes, waits for the turn of that ticket after its authorization, and
// passes the turn on (a Turn going out of scope) once its change is made.
class CallOrder : public QObject {
    Q_OBJECT
public:
    quint64 take() { return ++m_issued; }

    QCoro::Task<> turn(quint64 ticket) {
        QPointer self = this;
        while (self && m_passed + 1 < ticket) {
            NextSignal passed(this, &CallOrder::passed);
            co_await passed;
        }
    }

    class Turn {
    public:
        Turn(CallOrder& order, quint64 ticket)
            : m_order(&order)
            , m_ticket(ticket) {}
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn() {
            if (m_order) m_order->pass(m_ticket);
        }

    private:
        QPointer<CallOrder> m_order;
        quint64 m_ticket;
    };

signals:
    void passed();

private:
    void pass(quint64 ticket) {
        m_passed = ticket;
        emit passed();
    }

    quint64 m_issued = 0;
    quint64 m_passed = 0;
};
