#pragma once
// A refusal or failure of the quarantine: an error code ("changed_since_scan", "target_exists", …)
// and the text a person reads, in the app's language. Nothing was lost when one is thrown: the file
// is where it was before the action started.
#include "platform/pelmora_failure.h"

#include <QByteArray>
#include <QString>

class QuarantineException : public PelmoraFailure {
public:
    QuarantineException(QString error, const QString& text, QByteArray suggestion = {})
        : PelmoraFailure(std::move(error), std::nullopt, text)
        , m_suggestion(std::move(suggestion)) {}

    // For "target_exists": a free name beside the original place to restore to instead.
    const QByteArray& suggestion() const { return m_suggestion; }

private:
    QByteArray m_suggestion;
};
