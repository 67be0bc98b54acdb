/*
 * Prepares the environment and identity, then starts a devserver and signs the shared Brain in.
 */
#include "support/signed_in_devserver.h"

#include "backend/brain.h"
#include "platform/app_identity.h"
#include "support/wait_task.h"

#include <QCoroTask>

namespace test_support {

std::unique_ptr<DevServerFixture>
signedInDevServer(Tunnel tunnel, const std::function<void(devserver::DevServerConfig&)>& adjust) {
    qputenv("PELMORA_SESSION_STORE", "file");
    if (tunnel == Tunnel::simulated) qputenv("PELMORA_TUNNEL_BACKEND", "simulated");
    AppIdentity::apply();
    auto server =
        std::make_unique<DevServerFixture>(DevServerFixture::Options{}, QString(), QString(), adjust);
    // The fixture is a parameter because captures live in the temporary lambda, which would be
    // gone if the task ran on after a timeout.
    waitTask([](DevServerFixture* fixture) -> QCoro::Task<> {
        co_await Brain::instance().initialize();
        co_await Brain::instance().signIn(fixture->demoEmail(), fixture->demoPassword());
    }(server.get()));
    return server;
}

} // namespace test_support
