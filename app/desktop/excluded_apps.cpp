/*
 * Lists the installed applications, remembers which of them are to run outside the VPN, and starts
 * them through the CLI. The choice is kept as entry ids in m_chosen and matched against m_apps
 * whenever a list is asked for. setChosen stores the ids, then brings the launcher files in line
 * with them. launch and askRunning start the CLI without blocking and take its result when the
 * process finishes, so m_running is the last count received, not a live one.
 */
#include "desktop/excluded_apps.h"

#include "platform/log.h"
#include "platform/notices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace {

// A desktop entry's Exec argument, quoted where it needs to be.
QString execArgument(const QString& argument) {
    static const QString special = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`%");
    // An empty argument has to be written as a pair of quotes or it would vanish from the line. It
    // needs its own check because none_of is true for an empty range.
    if (!argument.isEmpty() &&
        std::none_of(argument.cbegin(), argument.cend(), [](QChar c) { return special.contains(c); }))
        return argument;
    QString quoted = argument;
    // Backslashes go first, otherwise those added for the other characters would be doubled as
    // well. A percent sign is doubled because a single one starts a field code: a b$5% becomes "a
    // b\$5%%".
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('"'), QStringLiteral("\\\""))
        .replace(QLatin1Char('`'), QStringLiteral("\\`"))
        .replace(QLatin1Char('$'), QStringLiteral("\\$"))
        .replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QVariantMap entryOf(const DesktopApp& app, bool chosen) {
    return {{QStringLiteral("id"), app.id},
            {QStringLiteral("name"), app.name},
            {QStringLiteral("icon"),
             app.iconPath.isEmpty() ? QString() : QUrl::fromLocalFile(app.iconPath).toString()},
            {QStringLiteral("chosen"), chosen}};
}

} // namespace

ExcludedApps& ExcludedApps::instance() {
    // The first call needs an existing QCoreApplication, because cliBesideApp() asks for its
    // folder.
    static ExcludedApps* const apps =
        new ExcludedApps(PreferencesFile(), DesktopApps::dataDirs(), cliBesideApp());
    return *apps;
}

ExcludedApps::ExcludedApps(PreferencesFile preferences, QStringList dataDirs, QString cli, QObject* parent)
    : QObject(parent)
    , m_preferences(std::move(preferences))
    , m_dataDirs(std::move(dataDirs))
    , m_cli(std::move(cli)) {
    // A missing key gives an empty list, so nothing is chosen at first.
    m_chosen = m_preferences.open()->value(QLatin1String(chosenKey)).toStringList();
    m_apps = DesktopApps::installed(m_dataDirs, QLatin1String(launcherPrefix));
}

QString ExcludedApps::cliBesideApp() {
    const QString dir = QCoreApplication::applicationDirPath();
    // The first executable candidate wins, and its canonical path has links and ".." resolved.
    // With neither present the PATH is searched; if that fails too the result is empty, which
    // askRunning and launch check for.
    for (const QString& candidate :
         {dir + QStringLiteral("/pelmora-cli"), dir + QStringLiteral("/../cli/pelmora-cli")})
        if (QFileInfo(candidate).isExecutable()) return QFileInfo(candidate).canonicalFilePath();
    return QStandardPaths::findExecutable(QStringLiteral("pelmora-cli"));
}

QVariantList ExcludedApps::available() const {
    QVariantList list;
    for (const DesktopApp& app : m_apps)
        list << entryOf(app, m_chosen.contains(app.id));
    return list;
}

QVariantList ExcludedApps::chosen() const {
    QVariantList list;
    // Goes through m_apps, so a chosen id whose application is no longer installed is left out
    // here but stays in m_chosen.
    for (const DesktopApp& app : m_apps)
        if (m_chosen.contains(app.id)) list << entryOf(app, true);
    return list;
}

QString ExcludedApps::runningNote() const {
    if (m_running == 0) return {};
    // The count passed last fills %n and selects the plural form of the translation.
    return tr("%n program(s) running outside the VPN. They stay outside until they end, also when you remove "
              "their app here.",
              nullptr, m_running);
}

QString ExcludedApps::helpText() {
    return tr(
        "Apps you choose connect directly, not through the VPN, while a VPN that carries all traffic is "
        "on. Start them here or from their “(outside VPN)” entry in your app menu. Their own DNS queries "
        "go around the VPN too; where the system answers them with a local resolver (systemd-resolved), "
        "those queries stay inside the VPN.");
}

QString ExcludedApps::launcherName(const QString& appName) {
    return tr("%1 (outside VPN)").arg(appName);
}

QString ExcludedApps::launcherText(const DesktopApp& app, const QString& cliProgram) {
    // The "--" ends the CLI's own options, so an app's arguments that begin with a dash are left
    // to the app. Two escapes add up here: the argument a\b is quoted as "a\\b" and stands in the
    // file as "a\\\\b".
    QStringList exec{execArgument(cliProgram), QStringLiteral("exclude"), QStringLiteral("--")};
    for (const QString& argument : app.command)
        exec << execArgument(argument);
    // The program line's quoting first, then the value's own escape of backslashes.
    const QString line = exec.join(u' ').replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // Both values go in with one arg() call, so a %2 in an application's name is not replaced by
    // the program line. A line break in the name would end the Name key early, so it becomes a
    // space.
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n")
                       .arg(launcherName(app.name).replace(QLatin1Char('\n'), QLatin1Char(' ')), line);
    if (!app.iconPath.isEmpty()) text += QStringLiteral("Icon=%1\n").arg(app.iconPath);
    return text;
}

QString ExcludedApps::launcherPath(const QString& id) const {
    // The whole id, ending included, follows the prefix, so each id has a file of its own.
    // m_dataDirs must not be empty.
    return QStringLiteral("%1/applications/%2%3").arg(m_dataDirs.value(0), QLatin1String(launcherPrefix), id);
}

void ExcludedApps::writeLaunchers() const {
    for (const DesktopApp& app : m_apps) {
        const QString path = launcherPath(app.id);
        if (!m_chosen.contains(app.id)) {
            // A launcher that is already absent is no failure; one that cannot be removed is.
            if (QFileInfo::exists(path) && !QFile::remove(path))
                throw std::runtime_error(QDir::toNativeSeparators(path).toStdString());
            continue;
        }
        QDir().mkpath(QFileInfo(path).path());
        // QSaveFile replaces the target only in commit(), so a failed write leaves an earlier
        // launcher whole. The exception carries just the path, which setChosen shows after "Could
        // not save: ".
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(launcherText(app, m_cli).toUtf8()) < 0 ||
            !file.commit())
            throw std::runtime_error(QDir::toNativeSeparators(path).toStdString());
    }
}

void ExcludedApps::showFailure(const QString& text) const {
    Notices::instance().tellFailure(text);
}

void ExcludedApps::setChosen(const QString& id, bool chosen) {
    // Also keeps an id from being added twice.
    if (chosen == m_chosen.contains(id)) return;
    const QStringList before = m_chosen;
    if (chosen)
        m_chosen << id;
    else
        m_chosen.removeAll(id);
    try {
        const auto settings = m_preferences.open();
        settings->setValue(QLatin1String(chosenKey), m_chosen);
        PreferencesFile::commit(*settings);
        writeLaunchers();
    } catch (const std::exception& failure) {
        m_chosen = before;
        qCWarning(lcSettings) << "the apps outside the VPN were not saved:" << failure.what();
        showFailure(tr("Could not save: %1").arg(QString::fromUtf8(failure.what())));
    }
    // Emitted after a failure as well, so a view drops a change it may already show.
    emit appsChanged();
}

void ExcludedApps::refresh() {
    m_apps = DesktopApps::installed(m_dataDirs, QLatin1String(launcherPrefix));
    emit appsChanged();
    askRunning();
}

void ExcludedApps::askRunning() {
    if (m_cli.isEmpty()) return;
    auto* list = new QProcess(this);
    connect(list, &QProcess::finished, this, [this, list](int code, QProcess::ExitStatus status) {
        list->deleteLater();
        // A crash or an error code leaves the last count as it was.
        if (status != QProcess::NormalExit || code != 0) return;
        // Counts the entries of the "excluded" array, so an array of two gives 2. Output that is
        // not such an object yields an empty array and therefore 0.
        const int running = int(QJsonDocument::fromJson(list->readAllStandardOutput())
                                    .object()
                                    .value(QStringLiteral("excluded"))
                                    .toArray()
                                    .size());
        if (running == m_running) return;
        m_running = running;
        emit runningChanged();
    });
    list->setStandardErrorFile(QProcess::nullDevice());
    list->start(m_cli, {QStringLiteral("--json"), QStringLiteral("exclude"), QStringLiteral("--list")});
}

void ExcludedApps::launch(const QString& id) {
    const auto app =
        std::find_if(m_apps.cbegin(), m_apps.cend(), [&id](const DesktopApp& a) { return a.id == id; });
    if (app == m_apps.cend()) return;
    if (m_cli.isEmpty()) {
        showFailure(tr("Could not start %1: pelmora-cli is not installed.").arg(app->name));
        return;
    }
    // The CLI waits for the program; its errors go to a file so a refusal can be shown, and the
    // program keeps running when this app quits (ending the CLI does not end what it started).
    auto errors = std::make_shared<QTemporaryFile>();
    if (!errors->open()) return;
    auto* started = new QProcess(this);
    started->setStandardOutputFile(QProcess::nullDevice());
    started->setStandardErrorFile(errors->fileName());
    // Copied, because refresh() can replace m_apps while the program runs and would leave the
    // iterator dangling.
    const QString name = app->name;
    // The lambda's share of errors keeps the temporary file in place until the process object is
    // gone.
    connect(started, &QProcess::finished, this,
            [this, started, errors, name](int code, QProcess::ExitStatus) {
                started->deleteLater();
                const QByteArray first = errors->readLine(4096).trimmed();
                // Only exit code 1 together with the CLI's own prefix is shown as a refusal; other
                // endings stay silent. mid(13) drops the 13 characters of "pelmora-cli: ".
                if (code == 1 && first.startsWith("pelmora-cli: "))
                    showFailure(tr("Could not start %1: %2").arg(name, QString::fromUtf8(first.mid(13))));
                askRunning();
            });
    // Passed as a list with no shell in between, so the command needs none of execArgument's
    // quoting.
    started->start(m_cli, QStringList{QStringLiteral("exclude"), QStringLiteral("--")} + app->command);
}
