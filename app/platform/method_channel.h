#pragma once

#include "platform/messenger.h"
#include "platform/standard_codec.h"

#include <QCoroTask>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

// The answer to one method call. Copies share one slot: the first answer counts, later ones
// are ignored, so a handler may keep a copy and answer later (an activation waiting for the
// user). A call whose every copy is dropped unanswered is answered with the error "no_answer",
// so the caller never waits for ever on a forgotten call.
class MethodResult {
public:
    explicit MethodResult(Messenger::Reply reply);

    void success(const QVariant& result = {}) const;
    void error(const QString& code, const std::optional<QString>& message = std::nullopt,
               const QVariant& details = {}) const;
    void notImplemented() const;
    bool answered() const;

private:
    struct State;
    void answer(const QByteArray& reply) const;
    std::shared_ptr<State> m_state;
};

// A named channel of method calls over a Messenger, usable from either side: the app calls
// invokeMethod, the native side installs a handler.
class MethodChannel {
public:
    using Handler = std::function<void(const MethodCall& call, MethodResult result)>;

    explicit MethodChannel(QString name, Messenger* messenger = Messenger::defaultInstance());

    const QString& name() const { return m_name; }

    // Throws MissingPluginException when nobody implements the method, PlatformException for an
    // error answer, MessageCodecException when the arguments or the answer cannot be carried.
    QCoro::Task<QVariant> invokeMethod(QString method, QVariant arguments = {}) const;

    // An empty handler removes it. A handler that throws answers with an error: a
    // PlatformException keeps its code, any other std::exception becomes "error" with its text.
    void setMethodCallHandler(Handler handler) const;

private:
    QString m_name;
    QPointer<Messenger> m_messenger;
};
