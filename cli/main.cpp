// pelmora-cli: the product without a window. Global options, then one command.
#include "cli_backend.h"
#include "cli_command.h"
#include "cli_text.h"
#include "i18n/pseudo_locale.h"
#include "i18n/user_language.h"
#include "platform/app_identity.h"
#include "platform/app_settings.h"
#include "platform/package_info.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QJsonDocument>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>
#include <exception>

namespace {

// An empty string means the option was not given. That is unambiguous because parse refuses empty
// values.
struct GlobalOptions {
    bool json = false;
    QString backend;
    QString anonKey;
    QString dataDir;
    bool help = false;
    bool version = false;
    QString command;
    QStringList args;
};

// A mistake in the command line exits with this status (GNU), every other failure with 1.
constexpr int usageExit = 2;
// Ends with a space because the command's own usage, or "COMMAND", is appended directly.
constexpr auto globalUsage = "usage: pelmora-cli [--json] [--backend URL] [--anon-key KEY] [--data-dir DIR] ";

QString helpText() {
    QString text = QLatin1String(globalUsage) + QStringLiteral("COMMAND [ARGS]\n"
                                                               "       pelmora-cli COMMAND --help\n"
                                                               "       pelmora-cli --help | --version\n\n"
                                                               "commands:\n");
    // The list is read from the registry, so a newly registered command shows up here without
    // further work.
    for (const cli::CliCommand* command : cli::CliRegistry::instance().commands())
        text += QStringLiteral("  ") + command->usage + u'\n';
    return text;
}

QString commandHelpText(const cli::CliCommand& command) {
    return QLatin1String(globalUsage) + command.usage +
           PelmoraCli::tr("\nSee pelmora-cli(1) for what it does.\n");
}

// "COMMAND --help" before any "--": what follows "--" belongs to the command.
bool asksForHelp(const QStringList& args) {
    for (const QString& arg : args) {
        if (arg == QLatin1String("--")) return false;
        if (arg == QLatin1String("--help")) return true;
    }
    return false;
}

// A mistake in the command line: the message, then the usage.
cli::CliFailure usageFailure(const QString& message) {
    return cli::CliFailure::usage(message + u'\n' + helpText().trimmed());
}

// Reads global options up to the first word that is not one. That word is the command, and
// everything after it is left to the command: "--json message --offline" gives the command
// "message" with the argument "--offline".
GlobalOptions parse(const QStringList& arguments) {
    GlobalOptions options;
    int i = 0;
    // An empty value would quietly leave the default in place.
    const auto value = [&](const QString& flag) {
        if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty())
            throw usageFailure(flag + PelmoraCli::tr(" needs a value"));
        // Moves the loop's own index, captured by reference, so the value is not parsed again. In
        // "--data-dir DIR status" the flag is at 0, the value at 1, and the loop goes on at 2.
        return arguments.at(++i);
    };
    // The bare word "help" counts as an option, so "help link" sets help and still goes on to take
    // "link" as the command.
    for (; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == QLatin1String("--json"))
            options.json = true;
        else if (arg == QLatin1String("--backend"))
            options.backend = value(arg);
        else if (arg == QLatin1String("--anon-key"))
            options.anonKey = value(arg);
        else if (arg == QLatin1String("--data-dir"))
            options.dataDir = value(arg);
        else if (arg == QLatin1String("--help") || arg == QLatin1String("-h") || arg == QLatin1String("help"))
            options.help = true;
        else if (arg == QLatin1String("--version"))
            options.version = true;
        else if (arg.startsWith(QLatin1String("--")))
            throw usageFailure(PelmoraCli::tr("unknown option ") + arg);
        else
            break;
    }
    // With options alone the index has run to the end and the command stays empty, which main
    // handles.
    if (i < arguments.size()) {
        options.command = arguments.at(i);
        options.args = arguments.mid(i + 1);
    }
    return options;
}

// A null failure means the command succeeded and result holds its JSON.
struct Outcome {
    QJsonObject result;
    std::exception_ptr failure;
};

// Failures are carried out of the coroutine by value: waiting on a task that throws does not
// return on this QCoro version.
QCoro::Task<Outcome> run(const cli::CliCommand& command, cli::CliContext& context) {
    Outcome outcome;
    try {
        outcome.result = co_await command.run(context);
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    // Runs after success and failure alike. It stands after the handler because C++ does not allow
    // co_await inside a catch block.
    co_await cli::settleBackend();
    co_return outcome;
}

// The message goes to standard error and the JSON object to standard output, so a program reading
// the output still gets an object when the command fails. A failure without a status has null
// there.
void reportFailure(const cli::CliFailure& failure, bool json) {
    QTextStream err(stderr);
    err << "pelmora-cli: " << failure.message() << Qt::endl;
    if (json) {
        const QJsonObject object{
            {QStringLiteral("error"), failure.error()},
            {QStringLiteral("status"), failure.status() ? QJsonValue(*failure.status()) : QJsonValue()}};
        QTextStream(stdout) << QJsonDocument(object).toJson(QJsonDocument::Compact) << Qt::endl;
    }
}

} // namespace

int main(int argc, char** argv) {
    AppIdentity::apply();
    QCoreApplication app(argc, argv);
    // Human texts in the user's language (the app's catalogue); JSON stays as it is.
    QTranslator translator;
    PseudoLocale::Translator pseudo(translator);
    const QLocale user = QLocale::system();
    QLocale::setDefault(UserLanguage::load(translator, user));
    // installTranslator takes no ownership; both translators are locals that last until main
    // returns.
    QCoreApplication::installTranslator(PseudoLocale::asked(user) ? &pseudo : &translator);
    // The terminal gets results and failures; the services' progress notes stay out of it.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("pelmora.*.debug=false\npelmora.*.info=false"));
    // A first guess from the raw arguments, so that an error thrown by parse itself can be
    // reported as JSON. It is replaced after parsing, since a "--json" behind the command belongs
    // to the command.
    bool json = app.arguments().contains(QStringLiteral("--json"));
    try {
        const GlobalOptions options = parse(app.arguments().mid(1));
        json = options.json;
        // The version is answered before help and before the command is looked at, so "--version"
        // wins over both.
        if (options.version) {
            QTextStream(stdout) << PackageInfo::instance().versionLine() << Qt::endl;
            return 0;
        }
        if (options.help && options.command.isEmpty()) {
            QTextStream(stdout) << helpText();
            return 0;
        }
        if (options.command.isEmpty()) throw usageFailure(PelmoraCli::tr("no command given"));
        const cli::CliCommand* command = cli::CliRegistry::instance().find(options.command);
        // The command is looked up before its help is considered, so "--help" after an unknown
        // name is still a usage failure.
        if (!command) throw usageFailure(PelmoraCli::tr("unknown command \"%1\"").arg(options.command));
        if (options.help || asksForHelp(options.args)) {
            QTextStream(stdout) << commandHelpText(*command);
            return 0;
        }
        if (!options.backend.isEmpty()) {
            // The address is checked before it is stored, and both overrides are set before the
            // command runs and may contact the backend.
            AppSettings::checkBackendUrl(options.backend);
            AppSettings::instance().setBackendOverride(options.backend);
        }
        if (!options.anonKey.isEmpty()) AppSettings::instance().setAnonKeyOverride(options.anonKey);
        cli::CliContext context(options.json, options.args, options.dataDir);
        // The command's arguments are the last ones; argv keeps their bytes.
        QList<QByteArray> native;
        // Counts back from the end so that native[i] matches args[i]. For "pelmora-cli --json link
        // URL" argc is 4 and there is one argument, so the copy starts at argv[3].
        for (int i = argc - int(options.args.size()); i < argc; ++i)
            native.append(QByteArray(argv[i]));
        context.setNativeArgs(std::move(native));
        context.setUsage(command->usage);
        const Outcome outcome = QCoro::waitFor(run(*command, context));
        // Rethrown here so that a command's failure takes the same path as a parsing mistake:
        // translated, reported, and turned into an exit status.
        if (outcome.failure) std::rethrow_exception(outcome.failure);
        if (options.json)
            QTextStream(stdout) << QJsonDocument(outcome.result).toJson(QJsonDocument::Compact) << Qt::endl;
        // A command that returns normally can still choose its exit status through the context.
        return context.exitStatus();
    } catch (const std::exception& failure) {
        const cli::CliFailure reported = cli::CliRegistry::instance().translate(failure);
        reportFailure(reported, json);
        // An unknown command exits with 2, a failed connection with 1.
        return reported.isUsage() ? usageExit : 1;
    }
}
