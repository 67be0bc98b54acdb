#pragma once

#include <QString>

#include <stdexcept>

// What a helper program must pass before this app has it run with root's rights: nobody but
// root may be able to change what that path runs.
namespace HelperPathCheck {

// A helper that may not be run as root; the text names the path and the check that failed.
class Refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The real path of `path` (every symbolic link resolved) when root may run it: a regular,
// executable file owned by root and not writable by group or others, and every folder above it
// owned by root and not writable by group or others unless sticky (as /tmp, where nobody can
// replace root's entry). Throws Refusal when a check fails or cannot be made.
QString resolveForRoot(const QString& path);

// For pkexec, which runs exactly the path its policy names: `path` itself, when it is its own
// real path and passes resolveForRoot.
QString requireExactForRoot(const QString& path);

} // namespace HelperPathCheck
