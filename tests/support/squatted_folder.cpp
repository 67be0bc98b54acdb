/*
 * Puts a folder, link or open folder at a path before the code under test gets there, and
 * describes what stands at that path afterwards. ScratchTemp supplies the surroundings: its
 * runtimeFolder() is a path to hand to squat(), and fallbacks() lists the folders beside it whose
 * names extend that one. squat() keeps "cannot be tried here" apart from "tried and failed", so a
 * caller can skip or fail. describeFolder() turns owner, mode, kind and contents into one text
 * that can be compared before and after.
 */
#include "support/squatted_folder.h"

#include "platform/app_identity.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace test_support {

void addSquatRows() {
    QTest::addColumn<Squat>("kind");
    QTest::newRow("made by nobody") << Squat::OtherUser;
    QTest::newRow("symbolic link") << Squat::SymbolicLink;
    QTest::newRow("mode 0777") << Squat::OpenToAll;
}

ScratchTemp::ScratchTemp()
    : m_dir(QStringLiteral("/tmp/pelmora-squat-XXXXXX")) {
    // QTemporaryDir makes its folder for the owner alone, so without this "nobody" could not make
    // a folder inside it.
    if (m_dir.isValid()) ::chmod(QFile::encodeName(m_dir.path()).constData(), 01777);
}

QString ScratchTemp::runtimeFolder() const {
    return path() + QLatin1Char('/') + QLatin1String(AppIdentity::identifier) +
           QStringLiteral("-%1").arg(::getuid());
}

QStringList ScratchTemp::fallbacks() const {
    // The closing dash keeps runtimeFolder() itself out, and also a longer uid: for uid 1000 the
    // prefix ends in "-1000-", which "-10001" does not match.
    const QString prefix = QFileInfo(runtimeFolder()).fileName() + QLatin1Char('-');
    QStringList found;
    for (const QFileInfo& entry :
         QDir(path()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System))
        if (entry.fileName().startsWith(prefix)) found << entry.filePath();
    return found;
}

SquatResult squat(const QString& path, Squat kind) {
    const QByteArray native = QFile::encodeName(path);
    switch (kind) {
    case Squat::OtherUser: {
        if (::geteuid() != 0) return {QStringLiteral("making a folder as another user needs root"), {}};
        const passwd* nobody = ::getpwnam("nobody");
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (!nobody || setpriv.isEmpty())
            return {QStringLiteral("no user \"nobody\" or no setpriv here"), {}};
        // A child process makes the folder, so this process keeps its own user; the merged
        // channels put mkdir's error text into the failure message.
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(setpriv,
                      {QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                       QStringLiteral("--regid=%1").arg(nobody->pw_gid), QStringLiteral("--clear-groups"),
                       QStringLiteral("mkdir"), QStringLiteral("-m"), QStringLiteral("0700"), path});
        if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            return {{},
                    QStringLiteral("nobody could not make the folder: ") +
                        QString::fromUtf8(process.readAll())};
        return {};
    }
    case Squat::SymbolicLink: {
        // The target is private and ours, so the link itself is the only thing out of order.
        const QByteArray target = native + ".target";
        if (::mkdir(target.constData(), 0700) != 0 || ::symlink(target.constData(), native.constData()) != 0)
            return {{}, QStringLiteral("cannot make the link")};
        return {};
    }
    case Squat::OpenToAll:
        // The umask cuts the mode given to mkdir (0777 under 022 becomes 0755), so chmod sets it
        // afterwards.
        if (::mkdir(native.constData(), 0700) != 0 || ::chmod(native.constData(), 0777) != 0)
            return {{}, QStringLiteral("cannot make the open folder")};
        return {};
    }
    return {};
}

QString describeFolder(const QString& path) {
    struct stat info {};
    // lstat describes a link itself; stat would describe its target.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return QStringLiteral("missing");
    const QString kind = S_ISLNK(info.st_mode)   ? QStringLiteral("link")
                         : S_ISDIR(info.st_mode) ? QStringLiteral("folder")
                                                 : QStringLiteral("other");
    // The mask drops the file type and keeps the permission, set-id and sticky bits, shown in
    // octal: 040777 reads "mode 777".
    QString text =
        QStringLiteral("%1 of %2, mode %3").arg(kind).arg(info.st_uid).arg(info.st_mode & 07777, 0, 8);
    // A link's folder, and any folder, must have been left empty.
    const QStringList entries =
        QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
    if (!entries.isEmpty()) text += QStringLiteral(", holding ") + entries.join(QLatin1Char(' '));
    return text;
}

} // namespace test_support
