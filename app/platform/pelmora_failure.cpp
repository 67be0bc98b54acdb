/*
 * Stores the text form as UTF-8 bytes, so the pointer from what() stays valid while the exception
 * lives.
 */
#include "platform/pelmora_failure.h"

PelmoraFailure::PelmoraFailure(QString error, std::optional<int> httpStatus, const QString& textForm)
    : m_error(std::move(error))
    , m_httpStatus(httpStatus)
    , m_textForm(textForm.toUtf8()) {}

const PelmoraFailure* asPelmoraFailure(const std::exception& failure) {
    return dynamic_cast<const PelmoraFailure*>(&failure);
}
