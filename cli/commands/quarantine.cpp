// quarantine list | add PATH | restore ID [--as PATH] | delete ID: the app's quarantine.
#include "cli_text.h"
#include "quarantine_json.h"
#include "scan/native_path.h"
#include "scan/quarantine_exception.h"

#include <QJsonArray>

namespace {

// The path comes from the argument's native bytes, so a file name that does not decode to text
// still reaches the store unchanged. A relative path is resolved against the working folder.
QByteArray absoluteArg(const cli::CliContext& ctx, qsizetype i) {
    return scan::absolutePath(ctx.nativeArg(i), scan::workingFolder());
}

QCoro::Task<QJsonObject> quarantineCommand(cli::CliContext& ctx) {
    const QStringList& args = ctx.args();
    // value(0) answers an empty string when there are no arguments, so a bare "quarantine" ends at
    // the usage error below.
    const QString action = args.value(0);
    if (action == u"list" && args.size() == 1) {
        QJsonArray entries;
        for (const QuarantineEntry& entry : QuarantineStore(cli::quarantineFolder(ctx)).entries()) {
            entries.append(cli::quarantineEntryJson(entry));
            ctx.say(QStringLiteral("%1  %2  %3 — %4").arg(entry.id, entry.path(), entry.name, entry.reason));
        }
        if (entries.isEmpty()) ctx.say(PelmoraCli::tr("The quarantine is empty."));
        co_return QJsonObject{{"entries", entries}};
    }
    if (action == u"add" && args.size() == 2) {
        // A file added by hand has no scan finding behind it, so digest, threat name and reason go
        // in empty; scan-folder fills all three.
        const QuarantineEntry entry =
            QuarantineStore(cli::quarantineFolder(ctx)).add(absoluteArg(ctx, 1), {}, {}, {});
        ctx.say(PelmoraCli::tr("quarantined: %1 (%2)").arg(entry.path(), entry.id));
        co_return cli::quarantineEntryJson(entry);
    }
    // "restore ID --as" has three arguments, fits neither form and ends as a usage error.
    if (action == u"restore" && (args.size() == 2 || (args.size() == 4 && args[2] == u"--as"))) {
        std::optional<QByteArray> target;
        if (args.size() == 4) target = absoluteArg(ctx, 3);
        QByteArray path;
        try {
            path = QuarantineStore(cli::quarantineFolder(ctx)).restore(args[1], target);
        } catch (const QuarantineException& refusal) {
            // The hint goes out as a note before the rethrow; the refusal itself is still reported
            // by main, which also sets the exit status.
            if (!refusal.suggestion().isEmpty())
                ctx.note(PelmoraCli::tr("Restore it under a free name with --as \"%1\".")
                             .arg(scan::displayPath(refusal.suggestion())));
            throw;
        }
        ctx.say(PelmoraCli::tr("restored: %1").arg(scan::displayPath(path)));
        co_return QJsonObject{{"path", scan::displayPath(path)}};
    }
    if (action == u"delete" && args.size() == 2) {
        QuarantineStore(cli::quarantineFolder(ctx)).remove(args[1]);
        ctx.say(PelmoraCli::tr("deleted for ever: %1").arg(args[1]));
        co_return QJsonObject{};
    }
    // Reached by an unknown action or a wrong argument count. The call must not return: the
    // coroutine has no result to give after it.
    ctx.usageError(PelmoraCli::tr("quarantine takes list, add PATH, restore ID [--as PATH] or delete ID"));
}

} // namespace

PELMORA_CLI_COMMAND("quarantine", "quarantine list | add PATH | restore ID [--as PATH] | delete ID",
                    quarantineCommand);
