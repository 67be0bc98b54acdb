/*
 * Queues questions and resumes each waiting caller with its answer. The head of the queue is the
 * question on show; ask() appends, and finish() removes the head and delivers to it.
 */
#include "ui/dialogs.h"

#include <QVariant>

Dialogs& Dialogs::instance() {
    static Dialogs* dialogs = new Dialogs();
    return *dialogs;
}

QCoro::Task<std::optional<bool>> Dialogs::ask(Question question) {
    if (!hostAttached()) co_return std::nullopt;
    const auto answer = OneShot<std::optional<bool>>::create();
    m_queue.append({std::move(question), answer});
    // A question added behind another leaves the head unchanged, so nothing is announced.
    if (m_queue.size() == 1) emit currentChanged();
    co_return co_await *answer;
}

void Dialogs::attachHost() {
    if (++m_hosts == 1) emit hostAttachedChanged();
}

void Dialogs::detachHost() {
    if (m_hosts == 0) return;
    // Only the last host to leave empties the queue. The count is already 0 by then, so a new
    // ask() returns at once instead of refilling it.
    if (--m_hosts > 0) return;
    emit hostAttachedChanged();
    // Nobody is left to show what is waiting.
    while (!m_queue.isEmpty())
        finish(std::nullopt);
}

void Dialogs::answer(const QVariant& value) {
    if (!isOpen()) return;
    // Only a real bool counts as an answer; undefined, or a number such as 1, is a dismissal.
    if (value.metaType().id() == QMetaType::Bool)
        finish(value.toBool());
    else
        finish(std::nullopt);
}

void Dialogs::finish(const std::optional<bool>& value) {
    // Removed before delivery, so the answered question is no longer the head when its caller
    // resumes.
    const Pending done = m_queue.takeFirst();
    done.answer->deliver(value);
    emit currentChanged();
}
