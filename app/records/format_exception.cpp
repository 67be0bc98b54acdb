/*
 * Hands PelmoraFailure both the bare message and a prefixed copy.
 */
#include "records/format_exception.h"

FormatException::FormatException(QString message)
    : PelmoraFailure(message, std::nullopt, QStringLiteral("FormatException: ") + message) {}
