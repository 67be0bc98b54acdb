#pragma once
// Runtime folders as another local user (or a careless one) could have left them before the app
// first ran, and a scratch temporary folder to leave them in.
#include <QString>
#include <QTemporaryDir>

namespace test_support {

enum class Squat {
    OtherUser,    // made by "nobody"
    SymbolicLink, // a link to a private folder of ours
    OpenToAll,    // ours, mode 0777
};

// A folder that stands in for the temporary folder (TMPDIR), writable by everyone and sticky like
// /tmp, so that another user can make a folder in it. It is made in /tmp itself under a random
// name: the test's own TMPDIR may be closed to other users.
class ScratchTemp {
public:
    ScratchTemp();
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    // Where the app keeps its runtime folder here when XDG_RUNTIME_DIR is not set.
    QString runtimeFolder() const;
    // The stand-in folders made instead of runtimeFolder().
    QStringList fallbacks() const;

private:
    QTemporaryDir m_dir;
};

struct SquatResult {
    QString skip;    // why it cannot be made here (to skip with); empty when it was tried
    QString failure; // why it could not be made; empty when it was made or skipped
};

// The "kind" column of a data function, with a row for each kind of squat.
void addSquatRows();

// Makes the folder at path as kind says.
SquatResult squat(const QString& path, Squat kind);

// What a squatted folder is: owner, mode and kind, to show it was left as it was.
QString describeFolder(const QString& path);

} // namespace test_support

Q_DECLARE_METATYPE(test_support::Squat)
