/*
 * Collects facts about the running process and turns them into one plain text for the clipboard.
 * gather() reads the live sources, compose() formats the Facts it is handed, and copy() chains the
 * two and shows a notice. Redaction runs once, over the finished text, so a new section is covered
 * only if it is appended before that last step.
 */
#include "settings/diagnostics_report.h"

#include "platform/feedback.h"
#include "platform/log_sink.h"
#include "platform/notices.h"
#include "platform/package_info.h"
#include "platform/redaction.h"
#include "platform/run_facts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSysInfo>

namespace {

QString orUnknown(const QByteArray& value) {
    // An unset variable and one set to nothing both arrive as an empty array, so both print as
    // "unknown".
    return value.isEmpty() ? QStringLiteral("unknown") : QString::fromLocal8Bit(value);
}

} // namespace

DiagnosticsReport::Facts DiagnosticsReport::gather() {
    Facts facts;
    facts.version = PackageInfo::instance().versionLine();
    facts.system =
        QStringLiteral("%1, kernel %2, Qt %3")
            .arg(QSysInfo::prettyProductName(), QSysInfo::kernelVersion(), QString::fromLatin1(qVersion()));
    facts.desktop = QStringLiteral("%1 (%2 session), Qt platform %3")
                        .arg(orUnknown(qgetenv("XDG_CURRENT_DESKTOP")),
                             orUnknown(qgetenv("XDG_SESSION_TYPE")), QGuiApplication::platformName());
    facts.run = RunFacts::all();
    facts.log = LogSink::recentLines();
    return facts;
}

QString DiagnosticsReport::compose(const Facts& facts) {
    QString text = facts.version + u'\n';
    text += QStringLiteral("System: ") + facts.system + u'\n';
    text += QStringLiteral("Desktop: ") + facts.desktop + u'\n';
    // Remembers whether the run recorded a tunnel fact, so that the report has a tunnel line in
    // either case.
    bool tunnelSaid = false;
    for (const auto& [name, value] : facts.run) {
        text += name + QStringLiteral(": ") + value + u'\n';
        tunnelSaid = tunnelSaid || name == QLatin1String(RunFacts::tunnel);
    }
    if (!tunnelSaid) text += QLatin1String(RunFacts::tunnel) + QStringLiteral(": not started yet\n");
    // The number is the log's fixed limit, not a count of the lines that follow.
    text += QStringLiteral("\nLog of this run (last %1 lines):\n").arg(LogSink::keptLines);
    for (const QString& line : facts.log)
        text += line + u'\n';
    return Redaction::scrub(text);
}

QString DiagnosticsReport::copiedText() {
    return tr("Diagnostics copied. Paste them into your message to support.");
}

void DiagnosticsReport::copy() {
    Feedback::instance().selectionClick();
    if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(compose(gather()));
    Notices::instance().tell(copiedText());
}
