#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

// The tunnel stage, with the text codes the tunnel plug-in speaks.
enum class VpnStage {
    connected,
    connecting,
    disconnecting,
    disconnected,
    waitingConnection,
    authenticating,
    reconnect,
    noConnection,
    preparing,
    denied,
    exiting,
};
Q_DECLARE_METATYPE(VpnStage)

namespace VpnStages {

QString code(VpnStage stage);
// The stage of a code from the plug-in's table, or none for any other text.
std::optional<VpnStage> fromCode(const QString& code);
// How a code on the stage event stream reads: "denied" is a disconnect; an unknown code is
// a tunnel that did not come up.
VpnStage fromEvent(const QString& code);
// How an answer to the "stage" query reads: "denied" stays denied; no answer or an unknown
// code is disconnected.
VpnStage fromQuery(const std::optional<QString>& code);
bool isBusy(VpnStage stage);

} // namespace VpnStages
