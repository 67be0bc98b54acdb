#pragma once
// The values one argument of a spied signal carried, in order: what a screen asked for
// (feedback kinds, opened links, shared texts).
#include <QList>
#include <QSignalSpy>

namespace test_support {

template <typename T> QList<T> signalValues(const QSignalSpy& spy, int argument = 0) {
    QList<T> values;
    for (const QList<QVariant>& call : spy)
        values.append(call.at(argument).value<T>());
    return values;
}

} // namespace test_support
