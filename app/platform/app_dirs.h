#pragma once

#include <QString>

#include <stdexcept>

class DirectoryException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folders the application keeps its files in. Each accessor creates its folder when
// missing and throws DirectoryException when it cannot.
namespace AppDirs {

// QStandardPaths::AppDataLocation, e.g. ~/.local/share/Brantlow/Pelmora VPN.
QString applicationSupportDir();

// A private (0700) per-user folder for runtime state such as the single-instance socket and
// tunnel files: $XDG_RUNTIME_DIR/com.brantlow.dovuvevude, else one under the temporary folder.
// One that is a link, not ours, or open to others is never used: a fresh private folder under
// the temporary folder stands in for it for the rest of the process (one log line says so), and
// is removed at exit.
QString runtimeDir();

} // namespace AppDirs
