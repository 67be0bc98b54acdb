#pragma once

#include <QString>

// Connected time as the labels show it: "04:09" under an hour, "1:02:03" from one hour on.
QString fmtElapsed(qint64 ms);
