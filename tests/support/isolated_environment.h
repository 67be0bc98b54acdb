#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace test_support {

// The environment for a launched program that touches nothing of this machine's user: runtime,
// home, configuration, data, cache and state folders and the simulated tunnel's folder all under
// `root` (created here), no PELMORA_* setting of the caller, no session bus (so the credential
// store is the memory-only one), the offscreen platform.
QProcessEnvironment isolatedEnvironment(const QString& root);

} // namespace test_support
