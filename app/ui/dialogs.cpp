#include "ui/dialogs.h"

#include <QTimer>
#include <QVariant>
#include <memory>
#include <qcorosignal.h>

Dialogs& Dialogs::instance() {
    static Dialogs* dialogs = new Dialogs();
    return *dialogs;
}

void DialogAnswer::deliver(std::optional<bool> answer) {
    value = answer;
    QTimer::singleShot(0, this, &DialogAnswer::delivered);
}

QCoro::Task<std::optional<bool>> Dialogs::ask(Question question) {
    if (!hostAttached()) co_return std::nullopt;
    auto answer = std::make_unique<DialogAnswer>();
    m_queue.append({std::move(question), answer.get()});
    if (m_queue.size() == 1) emit currentChanged();
    co_await qCoro(answer.get(), &DialogAnswer::delivered);
    co_return answer->value;
}

void Dialogs::attachHost() {
    if (++m_hosts == 1) emit hostAttachedChanged();
}

void Dialogs::detachHost() {
    if (m_hosts == 0) return;
    if (--m_hosts > 0) return;
    emit hostAttachedChanged();
    // Nobody is left to show what is waiting.
    while (!m_queue.isEmpty())
        finish(std::nullopt);
}

void Dialogs::answer(const QVariant& value) {
    if (!isOpen()) return;
    if (value.metaType().id() == QMetaType::Bool)
        finish(value.toBool());
    else
        finish(std::nullopt);
}

void Dialogs::finish(const std::optional<bool>& value) {
    const Pending done = m_queue.takeFirst();
    if (done.answer) done.answer->deliver(value);
    emit currentChanged();
}
