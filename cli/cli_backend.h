#pragma once
// The backend as commands use it: initialised on first need, with the stored session restored.
#include <QCoro/QCoroTask>
#include <QString>

struct User;

namespace cli {

QCoro::Task<> ensureBackend();
// Completes once no token refresh is on its way, so that leaving keeps the rotated session.
QCoro::Task<> settleBackend();
// The signed-in user; a failure {"error": "no_session", "status": 401} when there is none.
User requireUser();

} // namespace cli
