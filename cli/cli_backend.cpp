#include "cli_backend.h"

#include "backend/brain.h"
#include "cli_command.h"

namespace cli {

QCoro::Task<> ensureBackend() {
    co_await Brain::instance().initialize();
}

User requireUser() {
    const auto user = Brain::instance().currentUser();
    if (!user)
        throw CliFailure(QStringLiteral("no_session"), 401,
                         QStringLiteral("Not signed in. Run: pelmora-cli login EMAIL"));
    return *user;
}

} // namespace cli
