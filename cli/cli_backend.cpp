#include "cli_backend.h"

#include "backend/backend_client.h"
#include "backend/brain.h"
#include "cli_command.h"
#include "cli_text.h"

namespace cli {

QCoro::Task<> ensureBackend() {
    co_await Brain::instance().initialize();
    // An expired stored session is being refreshed: a request sent now would carry the old token.
    co_await settleBackend();
}

QCoro::Task<> settleBackend() {
    if (!Brain::instance().isInitialized()) co_return;
    co_await Brain::instance().client().auth().waitForRefresh();
}

User requireUser() {
    const auto user = Brain::instance().currentUser();
    if (!user)
        throw CliFailure(QStringLiteral("no_session"), 401,
                         PelmoraCli::tr("Not signed in. Run: pelmora-cli login EMAIL"));
    return *user;
}

} // namespace cli
