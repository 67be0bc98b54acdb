#pragma once
// The desktop's share source: `pelmora-vpn --scan PATH|URL`, `--scan-text TEXT`, or a file handed
// over by the desktop's "Open with" puts an item into the shared-scan store and delivers the scan
// link, so the scanner opens and checks it. A later launch hands the same request to the running
// instance.

#include "scan/shared_scan.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

inline constexpr auto scanOption = "--scan";
inline constexpr auto scanTextOption = "--scan-text";

struct LaunchRequest {
    // The launch's deep link; the scan link when an item is shared.
    QString link;
    std::optional<SharedItem> shared;

    bool operator==(const LaunchRequest&) const = default;
};

// Reads the arguments after the program's name, as the system's bytes: a file's path keeps them
// (a name that is not UTF-8 stays openable). A relative path is taken from workingDir, since the
// running instance may be elsewhere.
LaunchRequest launchRequest(const QList<QByteArray>& arguments, const QByteArray& workingDir);

// One line for the single-instance hand-off, and back. A line that does not read as a request is a
// plain link.
QString encodeLaunch(const LaunchRequest& request);
LaunchRequest decodeLaunch(const QString& line);

// Leaves the shared item for the scanner and announces the link to the running app.
void deliverLaunch(const LaunchRequest& request);
// The same for the launch that becomes the running instance: the link is the launch link.
void offerLaunch(const LaunchRequest& request);
