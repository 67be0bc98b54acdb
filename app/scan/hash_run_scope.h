#pragma once
// Owns a device scan's HashRun for the coroutine that feeds it. The workers use the run until it
// has finished, so it must not go before: finish() closes it and waits; leaving the scope any other
// way (a failed walk throws) closes it too and frees it only once it has finished.
#include "scan/hash_run.h"

#include <memory>
#include <qcorotask.h>

namespace scan {

class HashRunScope {
public:
    explicit HashRunScope(std::unique_ptr<HashRun> run);
    ~HashRunScope();
    HashRunScope(const HashRunScope&) = delete;
    HashRunScope& operator=(const HashRunScope&) = delete;

    HashRun* get() const { return m_run.get(); }
    // The producer has ended: no more files. Completes when the run has finished.
    QCoro::Task<> finish();

private:
    std::unique_ptr<HashRun> m_run;
};

} // namespace scan
