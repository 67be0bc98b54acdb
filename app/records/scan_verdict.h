#pragma once
// A scan's verdict, read by the scanners and by the UI kit's verdict card.
#include <QString>

enum class ScanVerdict { clean, suspicious, malicious, unknown };

// The verdict's code as the CLI and the server write it.
QString scanVerdictCode(ScanVerdict verdict);
