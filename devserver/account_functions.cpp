// "admin-delete-user": the calling account ends, with everything that belongs to it.
#include "database.h"
#include "function_registry.h"

namespace devserver {

namespace {

FunctionReply adminDeleteUser(const FunctionContext& ctx) {
    if (!ctx.user) return FunctionReply::error(401, QStringLiteral("not_authenticated"));
    // Sessions, tokens, the profile and the monitor go with the account.
    ctx.db.transaction([&] {
        ctx.db.exec(QStringLiteral("DELETE FROM otp_codes WHERE email = ?1"), {ctx.user->email});
        ctx.db.exec(QStringLiteral("DELETE FROM users WHERE id = ?1"), {ctx.user->id});
    });
    return FunctionReply::json(200, QJsonObject{{QStringLiteral("deleted"), true}});
}

} // namespace

DEVSERVER_FUNCTION("admin-delete-user", adminDeleteUser);

} // namespace devserver
