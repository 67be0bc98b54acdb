/*
 * Translates between stages and the plug-in's text codes through one table, searched in both
 * directions. Stream events and query answers share fromCode but fall back differently: an unknown
 * code becomes noConnection from the stream and disconnected from a query.
 */
#include "vpn/vpn_stage.h"

#include <array>
#include <utility>

namespace {

// The count is fixed, so a new stage needs both a row and a larger size. A stage without a row has
// an empty code, and its text would be treated as unknown.
constexpr std::array<std::pair<VpnStage, const char*>, 11> codes{{
    {VpnStage::connected, "connected"},
    {VpnStage::connecting, "connecting"},
    {VpnStage::disconnecting, "disconnecting"},
    {VpnStage::disconnected, "disconnected"},
    {VpnStage::waitingConnection, "wait_connection"},
    {VpnStage::authenticating, "authenticating"},
    {VpnStage::reconnect, "reconnect"},
    {VpnStage::noConnection, "no_connection"},
    {VpnStage::preparing, "prepare"},
    {VpnStage::denied, "denied"},
    {VpnStage::exiting, "exiting"},
}};

} // namespace

namespace VpnStages {

QString code(VpnStage stage) {
    for (const auto& [value, text] : codes)
        if (value == stage) return QString::fromLatin1(text);
    return {};
}

std::optional<VpnStage> fromCode(const QString& code) {
    // The match is exact, including case, so "Connected" is an unknown code.
    for (const auto& [value, text] : codes)
        if (code == QLatin1String(text)) return value;
    return std::nullopt;
}

VpnStage fromEvent(const QString& code) {
    const auto stage = fromCode(code);
    if (!stage) return VpnStage::noConnection;
    return *stage == VpnStage::denied ? VpnStage::disconnected : *stage;
}

VpnStage fromQuery(const std::optional<QString>& code) {
    if (!code) return VpnStage::disconnected;
    return fromCode(*code).value_or(VpnStage::disconnected);
}

bool isBusy(VpnStage stage) {
    switch (stage) {
    case VpnStage::connecting:
    case VpnStage::disconnecting:
    case VpnStage::preparing:
    case VpnStage::authenticating:
    case VpnStage::waitingConnection:
    case VpnStage::reconnect:
    case VpnStage::exiting:
        return true;
    // Covers connected, disconnected, noConnection and denied. A new transitional stage must be
    // listed above, or the screen would accept presses during it.
    default:
        return false;
    }
}

} // namespace VpnStages
