/*
 * Carries the console side of a command run: input comes from standard input, results go to
 * standard output, and prompts, notes and progress go to standard error. Line reads are bounded,
 * so an endless stream ends in an exception instead of filling memory. In JSON mode say() and the
 * progress bar fall silent, while note() still writes. Problems travel as exceptions: usageError()
 * throws a CliFailure, and the registry's translate() turns other exceptions into one. That
 * registry is one shared object, which also holds the commands.
 */
#include "cli_command.h"
#include "cli_text.h"

#include "platform/app_dirs.h"
#include "platform/bounded_read.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace cli {

namespace {

QTextStream& standardOutput() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& standardError() {
    static QTextStream stream(stderr);
    return stream;
}

// Removes one "\n" and then one "\r", in that order, so "abc\r\n" becomes "abc". Lines from
// boundedLine() have already lost their "\n", which leaves the "\r" to remove.
QString withoutLineEnd(std::string text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return QString::fromStdString(text);
}

// One line of standard input without its end; InputRefused when it runs past limit bytes (an
// endless stream has no line end).
std::string boundedLine(qint64 limit) {
    std::string line;
    // c is an int so that EOF stays distinct from every byte value. End of input closes a line
    // just as "\n" does, so a blank line and no input both give an empty string.
    for (int c = std::cin.get(); c != EOF && c != '\n'; c = std::cin.get()) {
        // Tested before the byte is added: a line of exactly limit bytes passes, and the next byte
        // throws.
        if (qint64(line.size()) >= limit) throw InputRefused::tooLarge(limit);
        line.push_back(char(c));
    }
    return line;
}

// Turns terminal echo off for its lifetime.
class EchoOff {
public:
    EchoOff()
        : m_active(::tcgetattr(STDIN_FILENO, &m_saved) == 0) {
        if (!m_active) return;
        termios quiet = m_saved;
        // Clears only the echo bit; line editing stays as it was. TCSAFLUSH also drops input typed
        // but not yet read.
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    ~EchoOff() {
        if (m_active) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
    }

private:
    // Must stay declared before m_active: members are initialised in this order, and the zeroing
    // here would otherwise wipe what tcgetattr() stored.
    termios m_saved{};
    bool m_active;
};

} // namespace

// The base class copies the text before m_error takes the string over. An empty message falls back
// to m_error, as the parameter has been moved from by then.
CliFailure::CliFailure(QString error, std::optional<int> status, QString message)
    : std::runtime_error(error.toStdString())
    , m_error(std::move(error))
    , m_status(status)
    , m_message(message.isEmpty() ? m_error : std::move(message)) {}

namespace {
constexpr auto usageCode = "usage";
}

CliFailure CliFailure::usage(QString message) {
    return CliFailure(QLatin1String(usageCode), std::nullopt, std::move(message));
}

bool CliFailure::isUsage() const {
    return m_error == QLatin1String(usageCode);
}

CliProgress::CliProgress(bool enabled, QString label)
    : m_enabled(enabled)
    , m_label(std::move(label)) {}

CliProgress::~CliProgress() {
    finish();
}

void CliProgress::update(qint64 done, qint64 total) {
    if (!m_enabled) return;
    // A terminal redraw is cheap, but not at the rate of a file walk.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Skips redraws less than 80 ms apart: after a draw at 1000 ms, 1050 is dropped and 1080 is
    // drawn. The first draw and a completed known total pass regardless.
    if (m_drawn && now - m_lastDrawMs < 80 && (total <= 0 || done < total)) return;
    m_lastDrawMs = now;
    QString line;
    if (total > 0) {
        constexpr int width = 30;
        // Keeps the bar within its 30 cells, so neither string gets a negative length. With done
        // 50 of 200, filled is 50 * 30 / 200 = 7 and the percentage is 25.
        const qint64 clamped = qBound<qint64>(0, done, total);
        const int filled = int(clamped * width / total);
        line = QStringLiteral("\r%1 [%2%3] %4% (%5/%6)")
                   .arg(m_label, QString(filled, u'#'), QString(width - filled, u'.'))
                   .arg(int(clamped * 100 / total), 3)
                   .arg(clamped)
                   .arg(total);
    } else {
        static const char frames[] = {'|', '/', '-', '\\'};
        line =
            QStringLiteral("\r%1 %2 %3").arg(m_label).arg(QChar::fromLatin1(frames[m_spin++ % 4])).arg(done);
    }
    // The leading "\r" overwrites the previous line, and the escape sequence erases what a longer
    // one left behind.
    standardError() << line << "\x1b[K" << Qt::flush;
    m_drawn = true;
}

void CliProgress::finish() {
    if (m_enabled && m_drawn) standardError() << "\r\x1b[K" << Qt::flush;
    // Makes a second call silent, so the destructor writes nothing after an explicit finish().
    m_drawn = false;
}

QByteArray CliContext::nativeArg(qsizetype i) const {
    // The native bytes are used only when they pair one to one with the arguments; otherwise the
    // decoded argument is encoded again.
    return m_nativeArgs.size() == m_args.size() ? m_nativeArgs.at(i) : QFile::encodeName(m_args.at(i));
}

CliContext::CliContext(bool json, QStringList args, QString dataDir)
    : m_json(json)
    , m_args(std::move(args))
    , m_dataDir(std::move(dataDir)) {}

QString CliContext::dataDir() const {
    if (m_dataDir.isEmpty()) return AppDirs::applicationSupportDir();
    if (!QDir().mkpath(m_dataDir))
        throw CliFailure(PelmoraCli::tr("Cannot create the folder %1").arg(m_dataDir), std::nullopt);
    return QDir(m_dataDir).absolutePath();
}

void CliContext::say(const QString& line) {
    if (!m_json) standardOutput() << line << Qt::endl;
}

void CliContext::note(const QString& line) {
    standardError() << line << Qt::endl;
}

CliProgress CliContext::progress(const QString& label) const {
    // Redirected standard error gets no bar, which keeps control characters out of logs.
    return CliProgress(!m_json && ::isatty(STDERR_FILENO), label);
}

bool CliContext::stdinIsTerminal() const {
    return ::isatty(STDIN_FILENO);
}

QString CliContext::readSecret(const QString& prompt) {
    if (!stdinIsTerminal()) return readLine({});
    standardError() << prompt << Qt::flush;
    std::string line;
    {
        // The inner scope restores echo as soon as the line is read, and also when boundedLine()
        // throws.
        EchoOff quiet;
        line = boundedLine(lineLimit);
    }
    // The user's Enter was not echoed, so the line break is written here.
    standardError() << Qt::endl;
    return withoutLineEnd(line);
}

QString CliContext::readLine(const QString& prompt) {
    if (stdinIsTerminal() && !prompt.isEmpty()) standardError() << prompt << Qt::flush;
    return withoutLineEnd(boundedLine(lineLimit));
}

QString CliContext::readAllStdin(qint64 limit) {
    QByteArray all = BoundedRead(limit).all(STDIN_FILENO);
    // Takes off one line end at most: "a\n\n" keeps its first "\n".
    if (all.endsWith('\n')) all.chop(1);
    if (all.endsWith('\r')) all.chop(1);
    return QString::fromUtf8(all);
}

void CliContext::usageError(const QString& message) const {
    throw CliFailure::usage(m_usage.isEmpty() ? message
                                              : message + QStringLiteral("\nusage: pelmora-cli ") + m_usage);
}

CliRegistry& CliRegistry::instance() {
    // Built on the first call, so other files can register during static initialisation whatever
    // their order.
    static CliRegistry registry;
    return registry;
}

bool CliRegistry::addCommand(CliCommand command) {
    m_commands.push_back(std::move(command));
    return true;
}

bool CliRegistry::addTranslator(CliErrorTranslator translator) {
    m_translators.push_back(std::move(translator));
    return true;
}

const CliCommand* CliRegistry::find(const QString& name) const {
    for (const CliCommand& command : m_commands)
        if (command.name == name) return &command;
    return nullptr;
}

std::vector<const CliCommand*> CliRegistry::commands() const {
    std::vector<const CliCommand*> sorted;
    for (const CliCommand& command : m_commands)
        sorted.push_back(&command);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return sorted;
}

CliFailure CliRegistry::translate(const std::exception& failure) const {
    // A CliFailure passes through unchanged. Otherwise the first translator to return a value
    // wins, in order of registration, and what() is the last resort.
    if (const auto* own = dynamic_cast<const CliFailure*>(&failure)) return *own;
    for (const CliErrorTranslator& translator : m_translators)
        if (auto translated = translator(failure)) return *translated;
    return CliFailure(QString::fromUtf8(failure.what()), std::nullopt);
}

} // namespace cli
