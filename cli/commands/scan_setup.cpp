/*
 * Builds the malware database and the scanner that the scan commands share, and turns scan results
 * into text and JSON. A command first awaits scanServices, which readies the backend unless
 * offline, then loadMalwareDb if it matches digests, and only then scans. The scanner reaches the
 * backend through a plain function, so offline use just swaps in one that fails.
 */
#include "scan_setup.h"
#include "cli_text.h"

#include "backend/brain.h"
#include "cli_backend.h"
#include "scan/file_hasher.h"

#include <QJsonArray>

namespace cli {
namespace {

// Name and body are taken by value so that they live in the coroutine's frame while the call is
// suspended.
QCoro::Task<FunctionResponse> callBackend(QString name, QJsonObject body) {
    co_return co_await Brain::instance().invokeFunction(name, body);
}

// The co_return is never reached, but it makes this a coroutine: the exception is then stored in
// the task and surfaces where the task is awaited, not at the call.
QCoro::Task<FunctionResponse> noBackend(QString, QJsonObject) {
    throw FunctionException::connectionFailed();
    co_return FunctionResponse{};
}

// Made outside the coroutine: GCC 12 miscompiles captures inside a coroutine body.
MalwareDb::Config configOver(const QString& dataDir) {
    MalwareDb::Config config = MalwareDb::defaultConfig();
    // The folder is captured by value, so the callback stays valid after the caller's string is
    // gone.
    config.cacheDir = [dataDir] { return dataDir; };
    return config;
}

} // namespace

QCoro::Task<ScanServices> scanServices(CliContext& ctx, bool offline) {
    if (!offline) co_await ensureBackend();
    ScanServices services;
    services.db = std::make_unique<MalwareDb>(configOver(ctx.dataDir()));
    // The scanner is given a reference to the database. The database sits on the heap, so its
    // address stays the same when the pair is moved to the caller.
    services.scanner = std::make_unique<ScannerService>(*services.db, offline ? noBackend : callBackend);
    co_return services;
}

QCoro::Task<> loadMalwareDb(MalwareDb& db) {
    co_await db.ensureLoaded();
    co_await db.refresh();
}

// A missing text becomes JSON null, so the key is still present in the output.
QJsonValue optionalJson(const std::optional<QString>& text) {
    return text ? QJsonValue(*text) : QJsonValue();
}

QJsonObject deviceScanJson(const DeviceScanResult& result) {
    QJsonArray threats;
    for (const DeviceThreat& threat : result.threats)
        threats.append(QJsonObject{{"name", threat.name},
                                   {"reason", threat.reason},
                                   {"paths", QJsonArray::fromStringList(threat.paths())}});
    return {{"filesChecked", result.filesChecked},
            {"filesSkipped", result.filesSkipped},
            {"threats", threats},
            {"blockedFolders", QJsonArray::fromStringList(result.blockedFolders)},
            {"unreadableFolders", QJsonArray::fromStringList(result.unreadableFolders)},
            {"unreadableFiles", QJsonArray::fromStringList(result.unreadableFiles)},
            {"capReached", result.capReached},
            {"clean", result.clean()}};
}

void sayDeviceScan(CliContext& ctx, const DeviceScanResult& result, const QString& capText) {
    ctx.say(PelmoraCli::tr("%1 files checked, %2 skipped").arg(result.filesChecked).arg(result.filesSkipped));
    for (const DeviceThreat& threat : result.threats) {
        ctx.say(PelmoraCli::tr("threat: %1 — %2").arg(threat.name, threat.reason));
        for (const QString& path : threat.paths())
            ctx.say(QStringLiteral("  %1").arg(path));
    }
    for (const QString& folder : result.blockedFolders)
        ctx.say(PelmoraCli::tr("not scanned: %1").arg(folder));
    for (const QString& folder : result.unreadableFolders)
        ctx.say(PelmoraCli::tr("unreadable, not scanned: %1").arg(folder));
    for (const QString& file : result.unreadableFiles)
        ctx.say(PelmoraCli::tr("unreadable file, not checked: %1").arg(file));
    // The caller supplies the text because the folder scan and the system scan each have their
    // own.
    if (result.capReached) ctx.say(capText);
    ctx.say(result.clean() ? PelmoraCli::tr("No threats found.") : PelmoraCli::tr("Threats found."));
}

// The callback shares ownership of the bar, so the bar lives as long as either the callback or the
// command holds it.
ScanProgress progressBar(std::shared_ptr<CliProgress> bar) {
    return [bar](qint64 done, qint64 total) { bar->update(done, total); };
}

} // namespace cli
