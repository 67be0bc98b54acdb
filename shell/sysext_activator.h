#pragma once

#include "platform/method_channel.h"
#include "platform/sysext_os.h"

#include <QObject>

#include <memory>
#include <optional>

class Messenger;

// Activates the packet-tunnel system extension on request of the library. Idle while no
// activation is pending; activating while one is. There is no time-out: an activation the
// system never answers keeps every later caller at "sysext_busy".
class SysExtActivator : public QObject, public SysExtRequestDelegate {
    Q_OBJECT

public:
    static constexpr auto extensionIdentifier = "com.brantlow.dovuvevude.tunnel";
    static constexpr auto channelName = "pelmora/sysext";

    explicit SysExtActivator(std::unique_ptr<SysExtOs> os, QObject* parent = nullptr);

    // The process-wide activator, answering from this platform's system side.
    static SysExtActivator& shared();

    void activate(const MethodResult& result);
    // What the system says of the extension (on Linux: whether the tunnel service answers);
    // answered also while an activation is pending.
    void status(const MethodResult& result);
    bool isActivating() const { return m_pendingResult.has_value(); }

    void requestDidFinish(bool completesAfterReboot) override;
    void requestDidFail(const QString& localizedDescription, qint64 code) override;
    void requestNeedsUserApproval() override;
    ReplacementAction actionForReplacingExtension(const QString& existingVersion,
                                                  const QString& newVersion) override;

private:
    std::unique_ptr<SysExtOs> m_os;
    std::optional<MethodResult> m_pendingResult;
};

// Creates the channel "pelmora/sysext" on the messenger, its handler holding the activator weakly.
void registerSysExtChannel(Messenger& messenger, SysExtActivator& activator);
