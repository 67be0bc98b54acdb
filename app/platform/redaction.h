#pragma once
// What a text meant for other eyes (the diagnostics a user copies for support) must not carry:
// every value this run marked Sensitive, and what looks like a secret or a person whatever the
// code that logged it - access tokens, WireGuard keys, e-mail addresses.

#include <QString>

namespace Redaction {

// Remembers a secret of this run (Sensitive does this for every value it holds). The most recent
// ones are kept; texts shorter than four characters are not, they would match everywhere.
void remember(const QString& secret);

// The text with every remembered secret and every token, key and address replaced by redacted().
QString scrub(QString text);

} // namespace Redaction
