#pragma once
// wg-quick resolves a hostname endpoint itself and may pick another address than the one the kill
// switch's table lets through. So the helper resolves it once and hands wg-quick the number.

#include <QString>

namespace EndpointPin {

// The text with the first Endpoint line of a [Peer] set to endpoint; every other line as it was.
QString withEndpoint(const QString& wgQuickConfig, const QString& endpoint);

// The text with that endpoint resolved once ("192.0.2.1:51820", "[2001:db8::1]:51820");
// unchanged when it has none. Throws std::runtime_error when it cannot be resolved.
QString pin(const QString& wgQuickConfig);

} // namespace EndpointPin
