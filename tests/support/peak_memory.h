#pragma once
// This process's peak memory, for the hostile-server tests that run a client in the test itself.
#include <QtGlobal>

namespace test_support {

// A hard limit on this process's address space (as prlimit --as would set it), so that an unbounded
// read fails its test instead of running the machine out of memory. False when it cannot be set.
bool limitAddressSpace(qint64 bytes);
// Sets the peak resident size (VmHWM) back to the current one; false when the kernel refuses.
bool resetPeakMemory();
// VmHWM from /proc/self/status, in KiB; -1 when it cannot be read.
qint64 peakMemoryKiB();

} // namespace test_support
