#pragma once
// Where the process's log goes: standard error as Qt writes it, or - when standard error is the
// journal's stream (a systemd service, an app a session manager started) - one line per message
// with its syslog priority, so the journal files each under its level. The last lines of the run
// are kept for a user to attach (Settings, "Copy diagnostics").

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace LogSink {

inline constexpr qsizetype keptLines = 200;

// Installs the message handler for this process; a second call changes nothing.
void install();

// The kept lines of this run, oldest first, at most keptLines.
QStringList recentLines();

// Whether JOURNAL_STREAM's "device:inode" names the file open as fd.
bool isJournalStream(int fd, const QByteArray& journalStream);

// The syslog priority of a message type: debug 7, info 6, warning 4, critical 3, fatal 2.
int priorityOf(QtMsgType type);

// What the journal is given for a message: each of its lines as "<priority>category: line".
QByteArray journalLines(QtMsgType type, const char* category, const QString& message);

// A kept line: "2027-01-02T19:00:00.123Z warning pelmora.vpn: message".
QString keptLine(const QDateTime& when, QtMsgType type, const char* category, const QString& message);

} // namespace LogSink
