// How this system's failures read on the command line: the failure's error, its HTTP status, and
// its text form on standard error.
#include "cli_command.h"

#include "platform/pelmora_failure.h"

namespace cli {

namespace {

std::optional<CliFailure> translateFailure(const std::exception& failure) {
    const PelmoraFailure* known = asPelmoraFailure(failure);
    if (!known) return std::nullopt;
    return CliFailure(known->error(), known->httpStatus(), known->toString());
}

} // namespace

PELMORA_CLI_ERROR_TRANSLATOR(translateFailure);

} // namespace cli
