#pragma once
// The start of a test that works as the devserver's signed-in demo user: the session kept in a file
// (no keyring), the app's identity, a devserver of the test's own, and the Brain initialised and
// signed in. The home, runtime folder and so the simulated tunnel's state are the test's own
// already (cmake/pelmora-isolated-test).
#include "support/devserver_fixture.h"

#include <functional>
#include <memory>

namespace test_support {

// Which tunnel the plug-in drives once the test registers it.
enum class Tunnel { none, simulated };

std::unique_ptr<DevServerFixture>
signedInDevServer(Tunnel tunnel = Tunnel::none,
                  const std::function<void(devserver::DevServerConfig&)>& adjust = {});

} // namespace test_support
