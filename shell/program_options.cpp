/*
 * Builds the help text and decides whether the command line asks only for information.
 * informationRequest() walks the raw arguments and returns the text for the first request it
 * meets, or nothing for a normal start. helpText() lays its two tables out with column().
 */
#include "program_options.h"

#include "desktop/autostart_entry.h"
#include "platform/app_identity.h"
#include "platform/package_info.h"
#include "share_source.h"

namespace {

constexpr auto helpOption = "--help";
constexpr auto versionOption = "--version";

struct OptionLine {
    QString name;
    QString text;
};

// Pads names to the longest plus two: for --help (6) and --version (9) both are padded to 11, so
// after the indent both texts start at column 13.
QString column(const QList<OptionLine>& lines) {
    qsizetype width = 0;
    for (const OptionLine& line : lines)
        width = std::max(width, line.name.size());
    QString text;
    for (const OptionLine& line : lines)
        text += QStringLiteral("  ") + line.name.leftJustified(width + 2) + line.text + u'\n';
    return text;
}

} // namespace

namespace ProgramOptions {

QString helpText() {
    const QString link = QLatin1String(AppIdentity::linkScheme) + QStringLiteral("://LINK");
    const QList<OptionLine> options{
        {QLatin1String(AutostartEntry::hiddenArgument),
         QStringLiteral("start without the window, in the status area when the app keeps running there")},
        {QLatin1String(scanOption) + QStringLiteral(" PATH|URL"),
         QStringLiteral("check a file for malware, or a web link")},
        {QLatin1String(scanTextOption) + QStringLiteral(" TEXT"),
         QStringLiteral("check a message for scams")},
        {QLatin1String(helpOption), QStringLiteral("print this help and exit")},
        {QLatin1String(versionOption), QStringLiteral("print the version and exit")},
    };
    const QList<OptionLine> arguments{
        {QStringLiteral("FILE"),
         QStringLiteral("an absolute path or a file:// link: check that file for malware")},
        {link, QStringLiteral("a link of the app's scheme, as the desktop passes it")},
    };
    // Each arg() fills only the literal it is called on, so the link goes into the usage line and
    // the name into the sentence after it.
    return QStringLiteral("usage: pelmora-vpn [OPTION]... [FILE|%1]\n\n").arg(link) +
           QStringLiteral("Opens the %1 window; a running instance is brought forward and handed the "
                          "request.\n\noptions:\n")
               .arg(PackageInfo::instance().appName()) +
           column(options) + QStringLiteral("\narguments:\n") + column(arguments);
}

std::optional<QString> informationRequest(const QList<QByteArray>& arguments) {
    // The first match wins: --version --help prints the version.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QByteArray& argument = arguments.at(i);
        if (argument == helpOption) return helpText();
        if (argument == versionOption) return PackageInfo::instance().versionLine() + u'\n';
        // Steps over the value, so in "--scan --help" the second word is what to scan. The form
        // --scan=--help is a single argument and matches neither request; a trailing --scan just
        // ends the loop.
        if (argument == scanOption || argument == scanTextOption) ++i;
    }
    return std::nullopt;
}

} // namespace ProgramOptions
