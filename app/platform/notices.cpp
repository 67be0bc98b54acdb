/*
 * Emits each notice at once and, until takeKept is first called, also queues it for a listener
 * that connects late.
 */
#include "platform/notices.h"

#include <utility>

Notices& Notices::instance() {
    static Notices* notices = new Notices();
    return *notices;
}

void Notices::post(const Notice& notice) {
    if (!m_taken) {
        m_kept.append(notice);
        // A sixth notice pushes out the oldest.
        if (m_kept.size() > keptLimit) m_kept.removeFirst();
    }
    emit posted(notice.text, notice.kind);
}

QList<Notices::Notice> Notices::takeKept() {
    m_taken = true;
    return std::exchange(m_kept, {});
}
