#pragma once
// Which links may reach the desktop's opener. A link another party chose (an update manifest, a
// backend reply) could name a local file, a script or a plain-text download; only these pass.
#include <QUrl>

namespace link_rule {

// https with a host, or http to a loopback host (127.0.0.0/8, ::1, "localhost") for development.
bool isWebLink(const QUrl& url);
// A web link, or a mail link (the app's own support and share mails).
bool mayOpen(const QUrl& url);

} // namespace link_rule
