#pragma once
// pelmora-vpn's command line as its --help tells it. --help and --version are answered before the
// application object exists, so they need no display and open no window.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace ProgramOptions {

// The usage and every option and argument the program reads.
QString helpText();

// The text to print and exit with 0 when the arguments ask for help or the version; none for a
// start. A value given to --scan or --scan-text is never read as one of them.
std::optional<QString> informationRequest(const QList<QByteArray>& arguments);

} // namespace ProgramOptions
