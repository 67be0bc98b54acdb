// The rules a program must pass before root runs it (the tunnel service's install is held to them), on real
// files of other owners and modes (made with chown and chmod, so the test needs root).
#include "helper_path_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr auto helperName = "pelmora-tunnel-helper";

// Falls back to 65534 where the system has no such account. The tests need just an owner other
// than root, and chown accepts a number without an account.
uid_t nobody() {
    const passwd* entry = ::getpwnam("nobody");
    return entry ? entry->pw_uid : 65534;
}

// Creates one folder or file with an exact mode and owner. The parent must already exist, so
// callers make folders first; an existing folder makes it return false.
bool make(const QString& path, bool folder, int mode, bool rootOwned) {
    const QByteArray name = QFile::encodeName(path);
    if (folder) {
        if (::mkdir(name.constData(), 0700) != 0) return false;
    } else {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n") < 0) return false;
    }
    // The mode is set with chmod because the umask would trim it at creation: under 022 a
    // requested 0777 would end up as 0755, and the rows about writable paths would test nothing. A
    // group of -1 leaves the group as it is.
    return ::chmod(name.constData(), mode_t(mode)) == 0 &&
           ::chown(name.constData(), rootOwned ? 0 : nobody(), rootOwned ? 0 : gid_t(-1)) == 0;
}

// <root>/bin/pelmora-tunnel-helper, and <root>/links/helper pointing at it.
struct Fixture {
    // Each fixture gets a fresh folder, removed with everything in it when the fixture goes out of
    // scope.
    QTemporaryDir root;
    QString folder() const { return root.filePath(QStringLiteral("bin")); }
    QString helper() const { return folder() + QLatin1Char('/') + QLatin1String(helperName); }
    QString link() const { return root.filePath(QStringLiteral("links/helper")); }
    // A root-owned helper that passes every check, and a link to it.
    bool makeSoundHelperAndLink() const {
        // Parents come before their contents and the link comes last; the chain stops at the first
        // step that fails.
        return make(folder(), true, 0755, true) && make(helper(), false, 0755, true) &&
               make(root.filePath(QStringLiteral("links")), true, 0755, true) &&
               QFile::link(helper(), link());
    }
};

} // namespace

class TestHelperPathCheck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A skip in initTestCase skips the whole test class, so a run without root reports skipped
        // tests, not failures.
        if (::geteuid() != 0) QSKIP("making files of other owners needs root");
        // Every folder above the fixtures must itself pass, or no row could be accepted.
        Fixture fixture;
        QVERIFY(make(fixture.folder(), true, 0755, true));
        QVERIFY(make(fixture.helper(), false, 0755, true));
        // A refusal of this sound helper can only come from the folders above it, for example a
        // group-writable one without the sticky bit. That is a property of the machine, so the
        // tests are skipped.
        try {
            HelperPathCheck::resolveForRoot(fixture.helper());
        } catch (const HelperPathCheck::Refusal& refusal) {
            QSKIP(
                qPrintable(QStringLiteral("the temporary folder does not qualify: %1").arg(refusal.what())));
        }
    }

    // Modes are octal. The candidate column picks which path is handed over, and an empty refusal
    // means it must be accepted; otherwise the text is a fragment the refusal must contain.
    void rootRunsOnlyWhatOnlyRootCanChange_data() {
        QTest::addColumn<int>("helperMode");
        QTest::addColumn<bool>("helperRootOwned");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("folderRootOwned");
        QTest::addColumn<int>("linkFolderMode");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("refusal");
        // clang-format off
        QTest::newRow("only root can write") << 0755 << true << 0755 << true << 0755 << "helper" << "";
        QTest::newRow("helper group-writable") << 0775 << true << 0755 << true << 0755 << "helper" << "is writable by group or others";
        QTest::newRow("helper world-writable") << 0757 << true << 0755 << true << 0755 << "helper" << "is writable by group or others";
        // Mode 0755 lets the owner write, so an owner other than root could change what root runs.
        QTest::newRow("helper not root's") << 0755 << false << 0755 << true << 0755 << "helper" << "is not owned by root";
        QTest::newRow("helper not executable") << 0644 << true << 0755 << true << 0755 << "helper" << "is not executable";
        QTest::newRow("folder group-writable") << 0755 << true << 0775 << true << 0755 << "helper" << "is writable by group or others";
        QTest::newRow("folder world-writable") << 0755 << true << 0777 << true << 0755 << "helper" << "is writable by group or others";
        QTest::newRow("folder not root's") << 0755 << true << 0755 << false << 0755 << "helper" << "is not owned by root";
        // In a sticky folder others may add files but cannot rename or delete root's helper, so
        // 01777 passes where 0777 is refused.
        QTest::newRow("sticky world-writable folder") << 0755 << true << 01777 << true << 0755 << "helper" << "";
        // The sticky bit does not bind the folder's own owner, who could still replace the helper.
        QTest::newRow("sticky folder not root's") << 0755 << true << 01777 << false << 0755 << "helper" << "is not owned by root";
        // A folder with mode 0755 has its execute bits set, so it has to be refused for its type.
        QTest::newRow("a folder, not a file") << 0755 << true << 0755 << true << 0755 << "folder" << "is not a regular file";
        QTest::newRow("missing") << 0755 << true << 0755 << true << 0755 << "missing" << "cannot be resolved";
        QTest::newRow("link to a helper in a writable folder") << 0755 << true << 0777 << true << 0777 << "link" << "is writable by group or others";
        // What counts is the file the link leads to and the folders above that file. The caller
        // gets the resolved path back, so changing the link afterwards does not alter it.
        QTest::newRow("link from a writable folder, helper safe") << 0755 << true << 0755 << true << 0777 << "link" << "";
        // clang-format on
    }

    void rootRunsOnlyWhatOnlyRootCanChange() {
        QFETCH(int, helperMode);
        QFETCH(bool, helperRootOwned);
        QFETCH(int, folderMode);
        QFETCH(bool, folderRootOwned);
        QFETCH(int, linkFolderMode);
        QFETCH(QString, candidate);
        QFETCH(QString, refusal);
        Fixture fixture;
        QVERIFY(make(fixture.folder(), true, folderMode, folderRootOwned));
        QVERIFY(make(fixture.helper(), false, helperMode, helperRootOwned));
        QVERIFY(make(fixture.root.filePath(QStringLiteral("links")), true, linkFolderMode, true));
        QVERIFY(QFile::link(fixture.helper(), fixture.link()));
        const QHash<QString, QString> paths{
            {QStringLiteral("helper"), fixture.helper()},
            {QStringLiteral("folder"), fixture.folder()},
            {QStringLiteral("missing"), fixture.folder() + QStringLiteral("/gone")},
            {QStringLiteral("link"), fixture.link()}};
        // Resolves links in the temporary folder's own path too, so the comparison holds where
        // that path contains one. For the missing file it is empty, but that row expects a refusal
        // and does not compare it.
        const QString real = QFileInfo(paths.value(candidate)).canonicalFilePath();
        try {
            const QString resolved = HelperPathCheck::resolveForRoot(paths.value(candidate));
            QVERIFY2(refusal.isEmpty(), qPrintable(QStringLiteral("accepted; expected: ") + refusal));
            QCOMPARE(resolved, real);
        } catch (const HelperPathCheck::Refusal& failure) {
            // Serves both kinds of row: an unexpected refusal fails because the expected text is
            // empty, and a refusal for another reason fails because the fragment is absent. Either
            // way the actual reason is printed.
            QVERIFY2(!refusal.isEmpty() && QString::fromUtf8(failure.what()).contains(refusal),
                     failure.what());
        }
    }

    // The link is refused here although it leads to a helper that passes every check and
    // resolveForRoot follows such links: this function demands that the given path already be the
    // resolved one.
    void pkexecTakesOnlyTheExactPath() {
        Fixture fixture;
        QVERIFY(fixture.makeSoundHelperAndLink());
        const QString real = QFileInfo(fixture.helper()).canonicalFilePath();
        QCOMPARE(HelperPathCheck::requireExactForRoot(real), real);
        QVERIFY_THROWS_EXCEPTION(HelperPathCheck::Refusal,
                                 HelperPathCheck::requireExactForRoot(fixture.link()));
    }
};

QTEST_GUILESS_MAIN(TestHelperPathCheck)

#include "tst_helper_path_check.moc"
