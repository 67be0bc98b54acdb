#pragma once
// The command registry of pelmora-cli. Each command lives in its own file under commands/:
//
//   static QCoro::Task<QJsonObject> whoami(CliContext& ctx) { ...; co_return {{"email", e}}; }
//   PELMORA_CLI_COMMAND("whoami", "whoami", whoami);
//
// A command returns its --json success object (human output goes through ctx.say) and fails by
// throwing: CliFailure for its own failures, or any exception a registered translator knows.
#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace cli {

// A failure as the CLI reports it: "error" (the failure's code or message) and "status"
// (the HTTP status; 0 for a transport failure; none when there is none).
class CliFailure : public std::runtime_error {
public:
    CliFailure(QString error, std::optional<int> status, QString message = {});
    // A mistake in the command line; its error is "usage" and it exits with status 2.
    static CliFailure usage(QString message);
    bool isUsage() const;
    const QString& error() const { return m_error; }
    std::optional<int> status() const { return m_status; }
    // The line for standard error: the message when given, else the error.
    const QString& message() const { return m_message; }

private:
    QString m_error;
    std::optional<int> m_status;
    QString m_message;
};

// Progress on a terminal: a bar when the total is known, a spinner otherwise; silent when
// standard error is not a terminal or the output is JSON.
class CliProgress {
public:
    CliProgress(bool enabled, QString label);
    ~CliProgress();
    void update(qint64 done, qint64 total); // total <= 0: spinner
    void finish();

private:
    bool m_enabled;
    QString m_label;
    int m_spin = 0;
    bool m_drawn = false;
    qint64 m_lastDrawMs = 0;
};

class CliContext {
public:
    CliContext(bool json, QStringList args, QString dataDir);

    bool json() const { return m_json; }
    const QStringList& args() const { return m_args; }
    // Argument i as the system passed it: a file name that is not UTF-8 keeps its bytes.
    QByteArray nativeArg(qsizetype i) const;
    void setNativeArgs(QList<QByteArray> args) { m_nativeArgs = std::move(args); }
    // The application-support folder: --data-dir, else the app's own.
    QString dataDir() const;

    // Human output on standard output; dropped with --json.
    void say(const QString& line);
    // A note on standard error (prompts, warnings), shown in both modes.
    void note(const QString& line);
    // A progress indicator suited to this run.
    CliProgress progress(const QString& label) const;

    // The longest line readSecret and readLine take (an e-mail code, a password).
    static constexpr qint64 lineLimit = 4 * 1024;

    bool stdinIsTerminal() const;
    // A secret: from the terminal without echo (prompt on standard error), else one line of stdin.
    // InputRefused past lineLimit bytes, as readLine.
    QString readSecret(const QString& prompt);
    // One line from the terminal (with echo) or standard input, without its line end.
    QString readLine(const QString& prompt);
    // All of standard input with one trailing line end removed; InputRefused when it holds more
    // than limit bytes.
    QString readAllStdin(qint64 limit);

    // Throws a usage failure for this command.
    [[noreturn]] void usageError(const QString& message) const;
    void setUsage(QString usage) { m_usage = std::move(usage); }
    // The status the program exits with after a success (a command that runs another program
    // passes on that program's).
    int exitStatus() const { return m_exitStatus; }
    void setExitStatus(int status) { m_exitStatus = status; }

private:
    bool m_json;
    QStringList m_args;
    QList<QByteArray> m_nativeArgs;
    QString m_dataDir;
    QString m_usage;
    int m_exitStatus = 0;
};

using CliCommandFn = std::function<QCoro::Task<QJsonObject>(CliContext&)>;

struct CliCommand {
    QString name;
    QString usage;
    CliCommandFn run;
};

// Turns an exception into the CLI's failure; answers none when it does not know the type.
using CliErrorTranslator = std::function<std::optional<CliFailure>(const std::exception&)>;

class CliRegistry {
public:
    static CliRegistry& instance();
    bool addCommand(CliCommand command);
    bool addTranslator(CliErrorTranslator translator);
    const CliCommand* find(const QString& name) const;
    std::vector<const CliCommand*> commands() const; // sorted by name
    CliFailure translate(const std::exception& failure) const;

private:
    std::vector<CliCommand> m_commands;
    std::vector<CliErrorTranslator> m_translators;
};

} // namespace cli

#define PELMORA_CLI_CONCAT_INNER(a, b) a##b
#define PELMORA_CLI_CONCAT(a, b) PELMORA_CLI_CONCAT_INNER(a, b)
#define PELMORA_CLI_COMMAND(name, usage, fn)                                                                 \
    static const bool PELMORA_CLI_CONCAT(pelmoraCliCommand_, __LINE__) =                                     \
        ::cli::CliRegistry::instance().addCommand(                                                           \
            ::cli::CliCommand{QStringLiteral(name), QStringLiteral(usage), fn})
#define PELMORA_CLI_ERROR_TRANSLATOR(fn)                                                                     \
    static const bool PELMORA_CLI_CONCAT(pelmoraCliTranslator_, __LINE__) =                                  \
        ::cli::CliRegistry::instance().addTranslator(fn)
