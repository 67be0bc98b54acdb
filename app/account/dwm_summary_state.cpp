/*
 * Fetches the breach summary in a coroutine and copies two values from it, signalling only those
 * that changed.
 */
#include "account/dwm_summary_state.h"

#include "backend/brain.h"

#include <QPointer>

DwmSummaryState::DwmSummaryState(QObject* parent)
    : QObject(parent) {}

void DwmSummaryState::load() {
    loadTask();
}

QCoro::Task<> DwmSummaryState::loadTask() {
    // The state may be destroyed while the request runs; the QPointer then turns null and the
    // answer is dropped.
    QPointer self = this;
    std::optional<DwmSummary> summary;
    try {
        summary = co_await Brain::instance().listBreaches();
    } catch (const std::exception&) {
        co_return; // a background load; the summary keeps what it showed
    }
    if (!self) co_return;
    // Watched assets alone count as on, even when the enabled flag is false.
    const bool on = !summary->assets.isEmpty() || summary->enabled;
    if (on != m_on) {
        m_on = on;
        emit onChanged();
    }
    if (summary->totalHits != m_hits) {
        m_hits = summary->totalHits;
        emit hitsChanged();
    }
}
