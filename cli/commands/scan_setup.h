#pragma once
// The scanning services as the scan commands use them: the malware database over --data-dir,
// the scanner over the backend's functions, and the JSON forms of the results.
#include "cli_command.h"
#include "scan/device_scan_service.h"
#include "scan/malware_db.h"
#include "scan/scanner_service.h"

#include <QJsonObject>
#include <memory>

namespace cli {

struct ScanServices {
    std::unique_ptr<MalwareDb> db;
    std::unique_ptr<ScannerService> scanner;
};

// offline: no backend needed (the scam rules alone).
QCoro::Task<ScanServices> scanServices(CliContext& ctx, bool offline = false);
// Loads the database and refreshes it; a refresh failure only keeps what is known.
QCoro::Task<> loadMalwareDb(MalwareDb& db);

QJsonValue optionalJson(const std::optional<QString>& text);
QJsonObject deviceScanJson(const DeviceScanResult& result);
// capText: the line shown when the file cap stopped the scan.
void sayDeviceScan(CliContext& ctx, const DeviceScanResult& result, const QString& capText);
// A progress bar on a terminal, fed from the device scan's callback.
ScanProgress progressBar(std::shared_ptr<CliProgress> bar);

} // namespace cli
