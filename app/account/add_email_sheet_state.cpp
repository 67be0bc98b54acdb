/*
 * Checks a typed address and delivers the sheet's single answer. submit() either shows an error
 * and leaves the sheet open or goes on to finish(), and dismiss() goes to finish() with no
 * address. Both test m_answered first, so deliver() runs at most once.
 */
#include "account/add_email_sheet_state.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {
constexpr auto kInvalid = QT_TRANSLATE_NOOP("AddEmailSheet", "Enter a valid email address.");
} // namespace

AddEmailSheetState::AddEmailSheetState(QObject* parent)
    : QObject(parent) {}

bool AddEmailSheetState::valid(const QString& trimmed) {
    static const QRegularExpression pattern(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"));
    return pattern.match(trimmed).hasMatch();
}

void AddEmailSheetState::edited() {
    if (m_sheetError.isEmpty()) return;
    m_sheetError.clear();
    emit sheetErrorChanged();
}

void AddEmailSheetState::submit(const QString& text) {
    if (m_answered) return;
    const QString address = text.trimmed();
    if (valid(address)) {
        finish(address);
        return;
    }
    m_sheetError = QCoreApplication::translate("AddEmailSheet", kInvalid);
    emit sheetErrorChanged();
}

void AddEmailSheetState::dismiss() {
    if (!m_answered) finish(std::nullopt);
}

void AddEmailSheetState::finish(std::optional<QString> address) {
    m_answered = true;
    // The waiter resumes from the event loop, never from inside the sheet's own handler.
    m_answer->deliver(std::move(address));
}
