/*
 * Bridges method-channel calls to the system's extension interface. An activation parks its
 * caller's MethodResult in m_pendingResult and submits a request; the system side answers through
 * the delegate methods, which reply to the parked caller and empty the slot. A status query
 * bypasses that slot, so it neither waits for an activation nor disturbs one. The channel handler
 * picks between the two by method name.
 */
#include "sysext_activator.h"

#include "platform/linux/linux_sysext_os.h"
#include "platform/log.h"

#include <QPointer>

namespace {
const QString activateMethod = QStringLiteral("activate");
const QString statusMethod = QStringLiteral("status");
} // namespace

SysExtActivator::SysExtActivator(std::unique_ptr<SysExtOs> os, QObject* parent)
    : QObject(parent)
    , m_os(std::move(os)) {}

SysExtActivator& SysExtActivator::shared() {
    // Allocated once and not deleted, so the activator and its system side are not torn down with
    // the other statics at exit.
    static SysExtActivator* const activator = new SysExtActivator(std::make_unique<LinuxSysExtOs>());
    return *activator;
}

void SysExtActivator::activate(const MethodResult& result) {
    if (m_pendingResult) {
        result.error(QStringLiteral("sysext_busy"), QStringLiteral("activation already in progress"));
        return;
    }
    // Stored before submitting, so an answer given from within submitActivationRequest still finds
    // its caller.
    m_pendingResult = result;
    qCInfo(lcShell) << "activation requested for" << extensionIdentifier;
    m_os->submitActivationRequest(QString::fromLatin1(extensionIdentifier), *this);
}

void SysExtActivator::status(const MethodResult& result) {
    m_os->queryStatus([result](const QString& status) { result.success(status); });
}

void SysExtActivator::requestDidFinish(bool completesAfterReboot) {
    // An answer that comes with no caller waiting is dropped.
    if (m_pendingResult)
        m_pendingResult->success(completesAfterReboot ? QStringLiteral("reboot_required")
                                                      : QStringLiteral("active"));
    m_pendingResult.reset();
}

void SysExtActivator::requestDidFail(const QString& localizedDescription, qint64 code) {
    qCWarning(lcShell) << "activation failed:" << localizedDescription << code;
    if (m_pendingResult)
        m_pendingResult->error(QStringLiteral("sysext_failed"), localizedDescription, QString::number(code));
    m_pendingResult.reset();
}

void SysExtActivator::requestNeedsUserApproval() {
    qCInfo(lcShell) << "activation waits for the user's approval";
}

SysExtRequestDelegate::ReplacementAction SysExtActivator::actionForReplacingExtension(const QString&,
                                                                                      const QString&) {
    return ReplacementAction::Replace;
}

void registerSysExtChannel(Messenger& messenger, SysExtActivator& activator) {
    const MethodChannel channel(QString::fromLatin1(SysExtActivator::channelName), &messenger);
    channel.setMethodCallHandler(
        [weak = QPointer<SysExtActivator>(&activator)](const MethodCall& call, const MethodResult& result) {
            if (call.method == activateMethod) {
                // The handler may outlive the activator. It still replies then: activate as not
                // implemented, status as a success with "unknown".
                if (weak)
                    weak->activate(result);
                else
                    result.notImplemented();
            } else if (call.method == statusMethod) {
                if (weak)
                    weak->status(result);
                else
                    result.success(QStringLiteral("unknown"));
            } else {
                result.notImplemented();
            }
        });
}
