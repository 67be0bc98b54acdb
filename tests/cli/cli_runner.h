/*
 * Turns one run of the program into a value holding its exit code, both output streams and, on
 * demand, the parsed JSON. run() sends all input at once, while start() and finish() are its two
 * halves for a test that must react while the program is running. Runs through one runner share
 * its temporary home, so a login carries over to later commands.
 */
#pragma once
// Runs the built pelmora-cli with a private home, the file session store and a devserver.
#include "build_config.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    // Gives an empty object when the output isn't a JSON object.
    QJsonObject json() const { return QJsonDocument::fromJson(out).object(); }
};

class CliRunner {
public:
    explicit CliRunner(const QString& devConfigPath) {
        m_env = QProcessEnvironment::systemEnvironment();
        // Removed so that the caller's shell can't pick the backend or key, or change the log
        // output.
        for (const char* name : {"PELMORA_BACKEND_URL", "PELMORA_ANON_KEY", "QT_LOGGING_RULES"})
            m_env.remove(QLatin1String(name));
        m_env.insert(QStringLiteral("HOME"), m_home.path());
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/config"));
        m_env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path() + QStringLiteral("/data"));
        m_env.insert(QStringLiteral("PELMORA_SESSION_STORE"), QStringLiteral("file"));
        m_env.insert(QStringLiteral("PELMORA_DEV_CONFIG"), devConfigPath);
    }

    static QString program() { return QStringLiteral(PELMORA_BINARY_DIR "/cli/pelmora-cli"); }
    QProcessEnvironment& environment() { return m_env; }
    QString home() const { return m_home.path(); }

    void start(QProcess& process, const QStringList& args) const {
        process.setProcessEnvironment(m_env);
        process.start(program(), args);
        process.waitForStarted(5000);
    }

    CliRun run(const QStringList& args, const QByteArray& input = {}) const {
        QProcess process;
        start(process, args);
        process.write(input);
        // Ends standard input, so a program reading it gets end of file instead of waiting.
        process.closeWriteChannel();
        return finish(process, 30000);
    }

    // Waits for a started run (killed past timeoutMs) and collects what it printed.
    static CliRun finish(QProcess& process, int timeoutMs) {
        CliRun result;
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            // Collects the killed process, whose exit status is then a crash and is reported as
            // -1.
            process.waitForFinished();
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

private:
    QTemporaryDir m_home;
    QProcessEnvironment m_env;
};
