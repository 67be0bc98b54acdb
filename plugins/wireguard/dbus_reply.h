#pragma once

#include <QCoroSignal>
#include <QCoroTask>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>

#include <memory>

// The reply of a bus call, awaited through a watcher of its own that goes once the reply is
// taken. (Awaiting the pending call directly crashed the service when several calls overlapped.)
inline QCoro::Task<QDBusMessage> dbusReplyOf(QDBusPendingCall call) {
    std::unique_ptr<QDBusPendingCallWatcher> watcher(new QDBusPendingCallWatcher(call));
    if (!watcher->isFinished()) co_await qCoro(watcher.get(), &QDBusPendingCallWatcher::finished);
    co_return watcher->reply();
}
