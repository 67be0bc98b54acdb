/*
 * Plays the running program and a later launch within one process, each with its own
 * SingleInstance on the same socket path. The later one claims the name on a second thread while
 * the test's event loop serves the first, and the tests then check what was handed over and what
 * claim() returned. Each test uses a fresh folder, so no name carries over.
 */
#include "later_launches.h"
#include "single_instance.h"

#include "platform/deep_links.h"

#include <QFile>
#include <QQuickWindow>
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
        // An empty link must still arrive as a signal, since a launch without a link also has to
        // reach the running one.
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
        // This wait runs the event loop that answers the later launch. Calling later.get() first
        // would block this thread, and neither side could go on.
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.at(0).at(0).toString(), link);
        // False tells a launch that another instance has the name and that it should end.
        QCOMPARE(later.get(), false);
    }

    void laterLaunchShowsTheHiddenWindow_data() {
        QTest::addColumn<bool>("shownBefore");
        QTest::addColumn<QString>("link");
        QTest::newRow("hidden after showing, with a link") << true << "dovuvevude://scan";
        QTest::newRow("never shown, no link") << false << "";
    }

    void laterLaunchShowsTheHiddenWindow() {
        QFETCH(bool, shownBefore);
        QFETCH(QString, link);
        QTemporaryDir dir;
        const QString name = dir.path() + QStringLiteral("/instance.sock");
        QQuickWindow window;
        // The first row has a window that was already on screen once, the second one that has
        // never been shown; both must come up.
        if (shownBefore) {
            window.show();
            window.hide();
        }
        SingleInstance running(name);
        QVERIFY(running.claim(QString()));
        forwardLaterLaunches(running, &window);
        QSignalSpy links(&DeepLinks::instance(), &DeepLinks::linkReceived);

        // The hidden instance still holds the name: the later launch hands over and ends.
        auto later =
            std::async(std::launch::async, [name, link] { return SingleInstance(name).claim(link); });
        // Waiting here also keeps the event loop running for the hand-over, so it has to come
        // before later.get().
        QTRY_VERIFY_WITH_TIMEOUT(window.isVisible(), 5000);
        QCOMPARE(later.get(), false);
        // Without a link the window is shown but nothing goes to DeepLinks.
        QCOMPARE(links.size(), link.isEmpty() ? 0 : 1);
        if (!link.isEmpty()) QCOMPARE(links.at(0).at(0).toUrl(), QUrl(link));
    }

    void staleSocketFileIsReplaced() {
        QTemporaryDir dir;
        const QString name = dir.path() + QStringLiteral("/instance.sock");
        // A plain file stands in for a socket left by an ended program: the name exists but nobody
        // listens, so claim() must replace it and return true.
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
