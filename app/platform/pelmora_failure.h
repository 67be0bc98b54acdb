#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

// What every failure of this system carries: its error (a code, or a refusal's message, as a
// caller reports it), the HTTP status when a server was involved (0 when none could be reached)
// and its fixed text form. Screens and the command line read failures through this base only.
class PelmoraFailure : public std::exception {
public:
    const QString& error() const { return m_error; }
    std::optional<int> httpStatus() const { return m_httpStatus; }
    QString toString() const { return QString::fromUtf8(m_textForm); }
    const char* what() const noexcept override { return m_textForm.constData(); }

protected:
    PelmoraFailure(QString error, std::optional<int> httpStatus, const QString& textForm);

private:
    QString m_error;
    std::optional<int> m_httpStatus;
    QByteArray m_textForm;
};

// The failure as this system knows it, or none for any other exception (Qt's, the library's).
const PelmoraFailure* asPelmoraFailure(const std::exception& failure);
