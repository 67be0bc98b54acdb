// file PATH: the file's digest against the malware filter, confirmed online.
#include "cli_text.h"
#include "scan/file_hasher.h"
#include "scan_setup.h"

namespace {

QCoro::Task<QJsonObject> scanFile(cli::CliContext& ctx) {
    if (ctx.args().size() != 1) ctx.usageError(PelmoraCli::tr("file takes one path"));
    cli::ScanServices services = co_await cli::scanServices(ctx);
    // The database has to be loaded before the lookup that uses it.
    co_await cli::loadMalwareDb(*services.db);
    // The file is hashed here from its native path, and only the digest is handed to the scanner.
    const QString digest = scan::sha256NativeFileHex(ctx.nativeArg(0));
    const FileScanResult result = co_await services.scanner->scanFileHash(digest);
    // A match may carry no signature name: the text then shows "?", while the JSON keeps null.
    ctx.say(result.found
                ? PelmoraCli::tr("Known malware: %1").arg(result.signature.value_or(QStringLiteral("?")))
                : PelmoraCli::tr("Not known malware."));
    co_return QJsonObject{{"found", result.found},
                          {"signature", cli::optionalJson(result.signature)},
                          {"fileType", cli::optionalJson(result.fileType)},
                          {"sha256", digest}};
}

} // namespace

PELMORA_CLI_COMMAND("file", "file PATH", scanFile);
