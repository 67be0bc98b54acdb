// "Show in folder" through the session's file manager: a stand-in org.freedesktop.FileManager1 on
// the test's own session bus receives the file, its bytes kept in the address.
#include "platform/linux/file_manager.h"
#include "scan/folder_reveal.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QTest>

// Checks that revealing a file ends in a ShowItems call on the session bus. The fake registers
// under the file manager's well-known name, records what it receives, and the test compares that
// with the expected address.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList shown;
    // Starts as a marker, so an empty startup id proves that the call set it.
    QString startupId = QStringLiteral("<none>");

public slots:
    void ShowItems(const QStringList& uris, const QString& startup) {
        shown += uris;
        startupId = startup;
    }
};

class TestFileManager : public QObject {
    Q_OBJECT

private slots:
    void showItems() {
        QDBusConnection bus =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake"));
        if (!bus.isConnected()) QSKIP("no session bus: run under dbus-run-session");
        FakeFileManager fake;
        // Exported before the name is taken, so whoever finds the name also finds the object.
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fake,
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.FileManager1")));

        file_manager::install();
        FolderReveal::instance().show("/home/ann/Downloads/caf\xe9 menu.com");
        // The lone byte E9 is not valid UTF-8, so it must arrive as %E9, not replaced or
        // re-encoded.
        QTRY_COMPARE(fake.shown, QStringList{"file:///home/ann/Downloads/caf%E9%20menu.com"});
        QCOMPARE(fake.startupId, QString());
    }
};

QTEST_MAIN(TestFileManager)
#include "tst_file_manager.moc"
