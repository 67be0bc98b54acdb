/*
 * Runs a queue of messages: show() appends one and starts it if none is up, while a tap and the
 * timeout both end in dismiss(), which moves on to the next.
 */
#include "ui/snack_bar.h"

#include "platform/notices.h"
#include "ui/units.h"

SnackBar& SnackBar::instance() {
    // Never deleted, so no destructor runs for it at exit.
    static SnackBar* bar = new SnackBar();
    return *bar;
}

SnackBar::SnackBar() {
    m_timer.setSingleShot(true);
    m_timer.setInterval(UnitScale::snackBarMs);
    connect(&m_timer, &QTimer::timeout, this, &SnackBar::dismiss);
}

namespace {

SnackBar::Look lookOf(Notices::Kind kind) {
    return kind == Notices::Kind::failure ? SnackBar::Error : SnackBar::Neutral;
}

} // namespace

QMetaObject::Connection SnackBar::showNotices(const QObject& owner) {
    const QMetaObject::Connection wired =
        connect(&Notices::instance(), &Notices::posted, &owner,
                [this](const QString& text, Notices::Kind kind) { show(text, lookOf(kind)); });
    for (const Notices::Notice& kept : Notices::instance().takeKept())
        show(kept.text, lookOf(kept.kind));
    return wired;
}

void SnackBar::show(const QString& text, Look look) {
    m_queue.append({text, look});
    if (!m_current) showNext();
}

void SnackBar::dismiss() {
    if (!m_current) return;
    m_timer.stop();
    m_current.reset();
    if (m_queue.isEmpty()) {
        emit currentChanged();
        return;
    }
    showNext();
}

void SnackBar::showNext() {
    // Needs a waiting entry, as takeFirst() must not meet an empty list: show() has just appended
    // one, and dismiss() has checked.
    m_current = m_queue.takeFirst();
    m_timer.start();
    emit currentChanged();
    emit shown(m_current->text, m_current->look);
}
