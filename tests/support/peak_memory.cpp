/*
 * Caps this process's address space and resets or reads its peak memory through /proc.
 */
#include "peak_memory.h"

#include <QFile>
#include <sys/resource.h>

namespace test_support {

bool limitAddressSpace(qint64 bytes) {
    // Soft and hard limits are both set, so an unprivileged process cannot raise the cap again.
    const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

bool resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

qint64 peakMemoryKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    // "VmHWM: 1234 kB" yields 1234.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace test_support
