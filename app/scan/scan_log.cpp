/*
 * Defines the scan log category; debug messages stay off by default.
 */
#include "scan/scan_log.h"

Q_LOGGING_CATEGORY(lcScan, "pelmora.scan", QtInfoMsg)
