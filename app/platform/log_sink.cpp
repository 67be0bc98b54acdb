/*
 * Once install has run, Qt messages pass through handle, which keeps a timestamped copy in a
 * bounded list and then writes the message out, either through the handler it replaced or as
 * prefixed lines on standard error. install picks the route once, using isJournalStream, and
 * stores it in the Sink that handle and recentLines share.
 */
#include "platform/log_sink.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace LogSink {

namespace {

struct Sink {
    QMutex mutex;
    QStringList lines;
    QtMessageHandler previous = nullptr;
    bool journal = false;
};

// Never destroyed, so a message logged while statics are torn down still finds its mutex and list.
Sink& sink() {
    static Sink* const one = new Sink;
    return *one;
}

const char* typeName(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "debug";
}

const char* categoryOf(const QMessageLogContext& context) {
    return context.category ? context.category : "default";
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    Sink& s = sink();
    const QString line = keptLine(QDateTime::currentDateTimeUtc(), type, categoryOf(context), message);
    {
        // Held for the list only: the mutex is not recursive, so a previous handler that logged
        // under it would deadlock.
        QMutexLocker lock(&s.mutex);
        s.lines.append(line);
        if (s.lines.size() > keptLines) s.lines.removeFirst();
    }
    if (!s.journal) {
        s.previous(type, context, message);
        return;
    }
    const QByteArray text = journalLines(type, categoryOf(context), message);
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

} // namespace

void install() {
    Sink& s = sink();
    // A set previous marks the handler as installed. Installing again would store handle as its
    // own predecessor, and each forwarded message would recurse without end.
    if (s.previous) return;
    s.journal = isJournalStream(STDERR_FILENO, qgetenv("JOURNAL_STREAM"));
    s.previous = qInstallMessageHandler(handle);
}

QStringList recentLines() {
    Sink& s = sink();
    QMutexLocker lock(&s.mutex);
    return s.lines;
}

bool isJournalStream(int fd, const QByteArray& journalStream) {
    const QList<QByteArray> parts = journalStream.split(':');
    // An unset variable splits into one empty part and ends here.
    if (parts.size() != 2) return false;
    bool deviceOk = false;
    bool inodeOk = false;
    const qulonglong device = parts.at(0).toULongLong(&deviceOk);
    const qulonglong inode = parts.at(1).toULongLong(&inodeOk);
    struct stat status {};
    if (!deviceOk || !inodeOk || ::fstat(fd, &status) != 0) return false;
    // The variable is inherited even by a process whose standard error was redirected, so its
    // presence proves nothing; both numbers must match the open file.
    return qulonglong(status.st_dev) == device && qulonglong(status.st_ino) == inode;
}

int priorityOf(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return 7;
    case QtInfoMsg:
        return 6;
    case QtWarningMsg:
        return 4;
    case QtCriticalMsg:
        return 3;
    case QtFatalMsg:
        return 2;
    }
    return 7;
}

QByteArray journalLines(QtMsgType type, const char* category, const QString& message) {
    // A warning "a\nb" in pelmora.vpn becomes "<4>pelmora.vpn: a\n<4>pelmora.vpn: b\n".
    const QByteArray prefix = '<' + QByteArray::number(priorityOf(type)) + '>' + category + ": ";
    QByteArray out;
    // The journal takes a line end as the end of an entry; each line keeps the message's level.
    for (const QString& line : message.split(u'\n'))
        out += prefix + line.toUtf8() + '\n';
    return out;
}

QString keptLine(const QDateTime& when, QtMsgType type, const char* category, const QString& message) {
    return when.toUTC().toString(Qt::ISODateWithMs) + u' ' + QLatin1String(typeName(type)) + u' ' +
           QLatin1String(category) + QStringLiteral(": ") + message;
}

} // namespace LogSink
