/*
 * Keeps the run's named facts in one process-wide list behind a mutex. The list is never
 * destroyed, so it outlives static destruction, and all() hands out a copy that is read without
 * the lock.
 */
#include "platform/run_facts.h"

#include <QMutex>
#include <QMutexLocker>

namespace RunFacts {

namespace {

struct Facts {
    QMutex mutex;
    QList<std::pair<QString, QString>> list;
};

Facts& facts() {
    static Facts* const one = new Facts;
    return *one;
}

} // namespace

void set(const QString& name, const QString& value) {
    Facts& f = facts();
    QMutexLocker lock(&f.mutex);
    for (auto& fact : f.list)
        if (fact.first == name) {
            fact.second = value;
            return;
        }
    f.list.append({name, value});
}

QList<std::pair<QString, QString>> all() {
    Facts& f = facts();
    QMutexLocker lock(&f.mutex);
    return f.list;
}

} // namespace RunFacts
