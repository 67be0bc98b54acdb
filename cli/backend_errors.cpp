// How the backend's failures read on the command line: the error code and the HTTP status.
#include "cli_command.h"

#include "backend/auth_exception.h"
#include "backend/brain.h"
#include "backend/brain_exception.h"
#include "records/format_exception.h"
#include "backend/function_exception.h"
#include "backend/postgrest_exception.h"
#include "platform/app_settings.h"

namespace cli {

namespace {

std::optional<CliFailure> translateBackend(const std::exception& failure) {
    if (const auto* brain = dynamic_cast<const BrainException*>(&failure))
        return CliFailure(brain->error(), brain->status(), brain->toString());
    if (const auto* auth = dynamic_cast<const AuthException*>(&failure))
        return CliFailure(auth->message(), auth->statusCode(), auth->message());
    if (const auto* function = dynamic_cast<const FunctionException*>(&failure)) {
        if (function->status() == 0)
            return CliFailure(QStringLiteral("connection failed"), 0, function->toString());
        const BrainException converted = Brain::convertFunctionError(*function);
        return CliFailure(converted.error(), converted.status(), function->toString());
    }
    if (const auto* table = dynamic_cast<const PostgrestException*>(&failure)) {
        if (table->status() == 0)
            return CliFailure(QStringLiteral("connection failed"), 0, table->toString());
        return CliFailure(table->code().isEmpty() ? table->message() : table->code(), table->status(),
                          table->toString());
    }
    if (const auto* format = dynamic_cast<const FormatException*>(&failure))
        return CliFailure(format->message(), std::nullopt, format->toString());
    if (const auto* settings = dynamic_cast<const SettingsException*>(&failure))
        return CliFailure(settings->message(), std::nullopt);
    return std::nullopt;
}

} // namespace

PELMORA_CLI_ERROR_TRANSLATOR(translateBackend);

} // namespace cli
