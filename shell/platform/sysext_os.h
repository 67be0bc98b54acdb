#pragma once

#include <QString>

#include <functional>

// What the system answers about one system-extension request. The activator is the delegate;
// every callback arrives on the main thread, after submitActivationRequest has returned.
class SysExtRequestDelegate {
public:
    enum class ReplacementAction { Cancel, Replace };

    virtual ~SysExtRequestDelegate() = default;
    virtual void requestDidFinish(bool completesAfterReboot) = 0;
    virtual void requestDidFail(const QString& localizedDescription, qint64 code) = 0;
    virtual void requestNeedsUserApproval() = 0;
    virtual ReplacementAction actionForReplacingExtension(const QString& existingVersion,
                                                          const QString& newVersion) = 0;
};

// The operating system's side of system-extension activation.
class SysExtOs {
public:
    virtual ~SysExtOs() = default;
    virtual void submitActivationRequest(const QString& extensionIdentifier,
                                         SysExtRequestDelegate& delegate) = 0;
    // The answer to "status", given once, on the main thread, after this returns. A system that
    // keeps the extension's state to itself answers "unknown".
    virtual void queryStatus(std::function<void(const QString& status)> answer) {
        answer(QStringLiteral("unknown"));
    }
};
