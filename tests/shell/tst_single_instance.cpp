#include "single_instance.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <future>
#include <thread>

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void laterLaunchHandsItsLinkOver_data() {
        QTest::addColumn<QString>("link");
        QTest::newRow("scan link") << "dovuvevude://scan";
        QTest::newRow("no link") << "";
    }

    void laterLaunchHandsItsLinkOver() {
        QFETCH(QString, link);
        QTemporaryDir dir;
        const QString name = dir.path() + QStringLiteral("/instance.sock");
        SingleInstance first(name);
        QVERIFY(first.claim(QString()));
        QSignalSpy received(&first, &SingleInstance::linkReceived);

        // The later launch blocks until the running one acknowledges, so it runs on its own thread.
        auto later =
            std::async(std::launch::async, [name, link] { return SingleInstance(name).claim(link); });
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.at(0).at(0).toString(), link);
        QCOMPARE(later.get(), false);
    }

    void staleSocketFileIsReplaced() {
        QTemporaryDir dir;
        const QString name = dir.path() + QStringLiteral("/instance.sock");
        QFile stale(name);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        SingleInstance instance(name);
        QVERIFY(instance.claim(QStringLiteral("dovuvevude://scan")));
    }
};

std::unique_ptr<QObject> makeSingleInstanceTest() {
    return std::make_unique<TestSingleInstance>();
}

#include "tst_single_instance.moc"
