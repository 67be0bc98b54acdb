/*
 * Ends a hashing run either by awaiting its finished signal or, on early exit, by leaving the run
 * to delete itself.
 */
#include "scan/hash_run_scope.h"

#include <QCoroSignal>

namespace scan {

HashRunScope::HashRunScope(std::unique_ptr<HashRun> run)
    : m_run(std::move(run)) {}

HashRunScope::~HashRunScope() {
    if (m_run->isFinished()) return;
    HashRun* run = m_run.release();
    // Connected before close(), so that a finish signalled from inside it still frees the run.
    QObject::connect(run, &HashRun::finished, run, &QObject::deleteLater);
    if (!run->isClosed()) run->close();
    if (run->isFinished()) run->deleteLater();
}

QCoro::Task<> HashRunScope::finish() {
    m_run->close();
    if (!m_run->isFinished()) co_await qCoro(m_run.get(), &HashRun::finished);
}

} // namespace scan
