// The resolver written directly (no systemd-resolved, no resolvconf) into a resolv.conf of the
// test's own: what was there comes back exactly, a regular file byte for byte, a link as the same
// link, a missing file as missing, also when a crashed run set it and a later one sets it again.
#include "resolver_setter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class ResolverSetterTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fileComesBackExactly_data();
    void fileComesBackExactly();
};

void ResolverSetterTest::initTestCase() {
    if (!QStandardPaths::findExecutable(
             QStringLiteral("resolvconf"),
             {"/usr/local/sbin", "/usr/local/bin", "/usr/sbin", "/usr/bin", "/sbin", "/bin"})
             .isEmpty())
        QSKIP("resolvconf is installed here, so the resolver would not be written directly");
}

void ResolverSetterTest::fileComesBackExactly_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("crashBetween");
    for (const bool crash : {false, true})
        for (const char* kind : {"file", "link", "relative link", "missing"})
            QTest::addRow("%s%s", kind, crash ? ", set again after a crash" : "")
                << QString::fromLatin1(kind) << crash;
}

void ResolverSetterTest::fileComesBackExactly() {
    QFETCH(QString, kind);
    QFETCH(bool, crashBetween);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("resolv.conf"));
    const QString target = dir.filePath(QStringLiteral("elsewhere.conf"));
    const QByteArray original =
        "# kept as it is\nnameserver 192.168.1.1\nsearch home.arpa\noptions edns0 \n\n";
    const bool link = kind.endsWith(QLatin1String("link"));
    // The relative form as a distribution writes it, the absolute one as a user might.
    const QString linkTarget =
        kind == QLatin1String("relative link") ? QStringLiteral("elsewhere.conf") : target;
    QFile file(link ? target : path);
    if (kind != QLatin1String("missing")) {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(original);
        file.close();
    }
    if (link) QVERIFY(QFile::link(linkTarget, path));
    const QString stateDir = dir.filePath(QStringLiteral("state"));
    const QDBusConnection noBus(QStringLiteral("no bus"));
    {
        ResolverSetter setter(stateDir, QStringLiteral("pel0"), noBus, path);
        QCOMPARE(setter.available(), ResolverSetter::Kind::File);
        setter.set({QStringLiteral("10.8.0.1"), QStringLiteral("fd00::1"), QStringLiteral("lab.test")});
        QVERIFY(setter.isSet());
        const QByteArray set = readAll(path);
        QVERIFY2(set.contains("nameserver 10.8.0.1\nnameserver fd00::1\nsearch lab.test\n"), set.constData());
        QVERIFY(!QFileInfo(path).isSymLink());
        // The link's target is left alone.
        if (link) QCOMPARE(readAll(target), original);
    }
    ResolverSetter next(stateDir, QStringLiteral("pel0"), noBus, path);
    QVERIFY(next.isSet());
    // A start after the crash sets it again: the first original is what comes back.
    if (crashBetween) next.set({QStringLiteral("10.9.0.1")});
    next.restore();
    QVERIFY(!next.isSet());
    QCOMPARE(QDir(stateDir).entryList(QDir::Files), QStringList());
    if (kind == QLatin1String("missing")) {
        QVERIFY(!QFileInfo::exists(path));
    } else if (link) {
        QVERIFY(QFileInfo(path).isSymLink());
        char written[256] = {};
        QCOMPARE(QString::fromLocal8Bit(
                     written, ::readlink(QFile::encodeName(path).constData(), written, sizeof written - 1)),
                 linkTarget);
        QCOMPARE(readAll(target), original);
    } else {
        QCOMPARE(readAll(path), original);
    }
    // Nothing noted, nothing to undo.
    next.restore();
    if (kind == QLatin1String("file")) QCOMPARE(readAll(path), original);
}

QTEST_GUILESS_MAIN(ResolverSetterTest)
#include "tst_resolver_setter.moc"
