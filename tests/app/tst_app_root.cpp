#include "auth_gate_state.h"
#include "backend/brain.h"
#include "desktop/desktop_settings.h"
#include "dev_server.h"
#include "main_entry.h"
#include "navigation/navigator.h"
#include "navigation/route.h"
#include "platform/deep_links.h"
#include "platform/file_picker.h"
#include "platform/messenger.h"
#include "platform/notices.h"
#include "platform/settings_store.h"
#include "scan/scan_request.h"
#include "scan/shared_scan.h"
#include "support/qml_fixture.h"
#include "support/screenshot.h"
#include "support/wait_task.h"
#include "ui/snack_bar.h"

#include <QCoroTask>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The library's start-up, the app root and the AuthGate, run for real against the local backend.
class AppRootTest : public QObject {
    Q_OBJECT

private:
    // Holds the server's data. It is declared before the server, and members are destroyed in
    // reverse, so the directory outlives the server that writes to it.
    QTemporaryDir m_dir;
    std::unique_ptr<devserver::DevServer> m_server;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    Messenger m_messenger;
    // Not owned here: it belongs to what m_engine has loaded and is valid until the engine is
    // reset. It is null until the first test has run, which is why the other tests verify it
    // first.
    QQuickWindow* m_window = nullptr;

    QQuickItem* gate() const { return m_window->findChild<QQuickItem*>(QStringLiteral("authGate")); }
    // The gate's "state" property holds an object here, not the state name of a plain QML item.
    // Its key is "auth" or "home" in these tests.
    QString gateKey() const {
        return gate()->property("state").value<QObject*>()->property("currentKey").toString();
    }
    // Null when there is no such loader and also when the loader is empty. The tests rely on the
    // second to tell a released screen from one that is merely hidden.
    QQuickItem* loaded(const char* loader) const {
        auto* item = m_window->findChild<QQuickItem*>(QLatin1String(loader));
        return item ? item->property("item").value<QQuickItem*>() : nullptr;
    }
    // Asks the stack view itself, so the item can be compared by pointer with the one open()
    // returned.
    QQuickItem* topPage() const {
        return Navigator::instance().stackView()->property("currentItem").value<QQuickItem*>();
    }

    // Returns at once if the session is already as wanted. It waits for Brain alone; the gate
    // follows by its own events, so callers that need it look at gateKey() afterwards.
    void setSignedIn(bool signedIn) {
        if (signedIn == Brain::instance().currentSession().has_value()) return;
        if (signedIn)
            test_support::waitTask(Brain::instance().signIn(m_server->demoEmail(), m_server->demoPassword()));
        else
            test_support::waitTask(Brain::instance().signOut());
        QCOMPARE(Brain::instance().currentSession().has_value(), signedIn);
    }

    void popToGate() {
        // pop() answers false when nothing but the gate is left. From a depth of 3, two calls
        // succeed and the third ends the loop.
        while (Navigator::instance().pop()) {
        }
        QTRY_COMPARE(Navigator::instance().depth(), 1);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        devserver::DevServerConfig config;
        // Port 0 lets the system choose a free one, so the address is known only after start();
        // the environment is therefore filled in below it, and before Brain is initialised by the
        // first test.
        config.port = 0;
        config.dataDir = m_dir.filePath(QStringLiteral("devserver"));
        m_server = std::make_unique<devserver::DevServer>(config);
        m_server->start();
        qputenv("PELMORA_BACKEND_URL", m_server->baseUrl().toUtf8());
        qputenv("PELMORA_ANON_KEY", m_server->anonKey().toUtf8());
        testing::prepareQmlEnvironment();
    }

    void startUpShowsTheSignInScreenOnTheThemedBackground() {
        // A leftover session of an earlier run must not decide what is shown first.
        test_support::waitTask(Brain::instance().initialize());
        setSignedIn(false);
        // The launch link is read at start-up; while signed out its shared item is dropped.
        SharedScan::instance().offer({{"type", "message"}, {"value", "hello"}});
        DeepLinks::instance().setInitialLink(QUrl(QStringLiteral("dovuvevude://scan")));

        // What start-up says before the window exists shows once the window's snack bars are wired.
        QSignalSpy shown(&SnackBar::instance(), &SnackBar::shown);
        const QString early = QStringLiteral("Could not save: before the window");
        Notices::instance().tellFailure(early);

        m_engine = std::make_unique<QQmlApplicationEngine>();
        bool setUpBeforeShow = false;
        bool stepsDoneBeforeShow = false;
        m_window = test_support::waitTask(pelmora::runApp(*m_engine, m_messenger, [&](QQuickWindow* window) {
            setUpBeforeShow = !window->isVisible();
            stepsDoneBeforeShow = Brain::instance().isInitialized() && SettingsStore::instance().isLoaded();
            window->resize(testing::windowWidth, testing::windowHeight);
        }));
        QVERIFY(m_window);
        QVERIFY(setUpBeforeShow);
        QVERIFY(stepsDoneBeforeShow);
        QVERIFY(QTest::qWaitForWindowExposed(m_window, testing::windowWaitMs));
        QCOMPARE(Messenger::defaultInstance(), &m_messenger);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().at(0).toString(), early);
        QCOMPARE(shown.first().at(1).value<SnackBar::Look>(), SnackBar::Error);
        auto* snackBar = m_window->findChild<QQuickItem*>(QStringLiteral("snackBar"));
        QVERIFY(snackBar);
        QTRY_COMPARE(snackBar->opacity(), 1.0);
        SnackBar::instance().dismiss();
        QTRY_VERIFY(!snackBar->isVisible());
        QVERIFY(SettingsStore::instance().isLoaded());
        QCOMPARE(m_window->title(), QStringLiteral("Pelmora VPN"));
        QCOMPARE(m_window->color(), QColor::fromRgba(0xFF0B0B0F));
        QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
        // The English catalogue is built in, so another language is only another catalogue.
        QVERIFY(QFile::exists(QStringLiteral(":/qt/qml/Pelmora/i18n/pelmora_en.qm")));

        QVERIFY(Navigator::instance().exists());
        QCOMPARE(Navigator::instance().depth(), 1);
        QCOMPARE(gateKey(), QStringLiteral("auth"));
        QTRY_VERIFY(loaded("authLoader"));
        QVERIFY(!loaded("homeLoader"));
        QTRY_VERIFY(!test_support::waitTask(SharedScan::instance().take()).has_value());

        // The keyboard reaches the sign-in screen without a click: the arrow key turns the intro page.
        QTRY_VERIFY(loaded("authLoader")->hasActiveFocus());
        QObject* authState = loaded("authLoader")->property("screenState").value<QObject*>();
        QTest::keyClick(m_window, Qt::Key_Right);
        QCOMPARE(authState->property("page").toInt(), 1);
        const QString shot = testing::saveScreenshot(m_window, QStringLiteral("app_root_sign_in"));
        QVERIFY(!shot.isEmpty());
        const QImage image(shot);
        QCOMPARE(image.size(),
                 QSize(testing::windowWidth, testing::windowHeight) * m_window->devicePixelRatio());
    }

    void theWindowHasTheFilePicker() {
        QVERIFY(m_window);
        // A pick in the real window reaches its dialog instead of failing for want of a host.
        bool done = false;
        // Starts with a value, so that the empty answer at the end can be told from no answer.
        std::optional<QByteArray> picked = QByteArray("not answered");
        // Coroutine lambdas take what they touch as parameters: their captures die with the lambda.
        auto running = [](bool* done, std::optional<QByteArray>* picked) -> QCoro::Task<> {
            *picked = co_await FilePicker::instance().pickNativeFile();
            *done = true;
        }(&done, &picked);
        auto* dialog = m_window->findChild<QObject*>(QStringLiteral("fileDialog"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("visible").toBool());
        // Called by name, as the user's Cancel would do; the pick then resumes with an empty
        // optional.
        QMetaObject::invokeMethod(dialog, "reject");
        QTRY_VERIFY(done);
        QVERIFY(!picked.has_value());
    }

    // A service's notice reaches the app root's snack bar with no page open and no home loaded, once.
    void aServiceNoticeShowsOnceInTheAppRoot() {
        QVERIFY(m_window);
        setSignedIn(false);
        popToGate();
        QTRY_VERIFY(!loaded("homeLoader"));
        SnackBar& bar = SnackBar::instance();
        while (bar.showing())
            bar.dismiss();
        QSignalSpy shown(&bar, &SnackBar::shown);
        // Settings kept inside a plain file cannot be written, whoever runs the test.
        QFile blocker(m_dir.filePath(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        DesktopSettings settings(PreferencesFile(blocker.fileName() + QStringLiteral("/prefs.ini")));
        settings.setKeepRunning(!settings.keepRunning());

        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().at(0).toString().startsWith(QStringLiteral("Could not save: ")));
        QCOMPARE(shown.first().at(1).value<SnackBar::Look>(), SnackBar::Error);
        QCOMPARE(bar.waiting(), 0);
        auto* item = m_window->findChild<QQuickItem*>(QStringLiteral("snackBar"));
        QVERIFY(item);
        QTRY_COMPARE(item->opacity(), 1.0);
        QVERIFY(item->isVisible());
        bar.dismiss();
        QVERIFY(!bar.showing());
        QCOMPARE(shown.size(), 1);
    }

    void pagesAnswerWhoeverWaits() {
        QVERIFY(m_window);
        popToGate();
        // Two levels: the optional tells whether the waiting coroutine has resumed, the QVariant
        // inside whether the page gave an answer.
        std::optional<QVariant> answer;
        const auto waitFor = [](Route::Name route, std::optional<QVariant>* answer) -> QCoro::Task<> {
            *answer = co_await Navigator::instance().openAndWait(route);
        };
        auto waiting = waitFor(Route::Locations, &answer);
        // Seen at once, because the coroutine runs up to its first suspension within the call and
        // has opened the page by then.
        QCOMPARE(Navigator::instance().depth(), 2);
        QVERIFY(Navigator::instance().pop(QStringLiteral("DE")));
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(answer->toString(), QStringLiteral("DE"));

        // A page closed with the others answers nothing.
        answer.reset();
        // Settings waits while Profile lies on top of it, then both are closed together. The
        // waiter must still resume, though its page was not the top one, and it gets an invalid
        // QVariant.
        auto second = waitFor(Route::Settings, &answer);
        Navigator::instance().open(Route::Profile);
        QCOMPARE(Navigator::instance().depth(), 3);
        Navigator::instance().popToRoot();
        QTRY_VERIFY(answer.has_value());
        QVERIFY(!answer->isValid());
        QCOMPARE(Navigator::instance().depth(), 1);
    }

    // Signs in and out under an open page. The gate changes its screen each time, while the page
    // above must stay the same item and keep the keyboard.
    void gateFollowsAuthEventsAndKeepsPagesAbove() {
        QVERIFY(m_window);
        setSignedIn(false);
        QTRY_COMPARE(gateKey(), QStringLiteral("auth"));

        QQuickItem* page = Navigator::instance().open(Route::Settings);
        QVERIFY(page);
        QCOMPARE(Navigator::instance().depth(), 2);
        // The keyboard goes to the page on top, never to the screen hidden under it.
        QCOMPARE(m_window->activeFocusItem(), page);

        setSignedIn(true);
        QCOMPARE(gateKey(), QStringLiteral("home"));
        // Cross-fade: the incoming screen is there at once, the outgoing one until it has faded.
        QVERIFY(loaded("homeLoader"));
        QVERIFY(loaded("authLoader"));
        // The outgoing screen is released once it has faded out.
        QTRY_VERIFY_WITH_TIMEOUT(!loaded("authLoader"), 3000);
        QCOMPARE(Navigator::instance().depth(), 2);
        // The same pointer as before, so the page was kept and not built again.
        QCOMPARE(topPage(), page);

        setSignedIn(false);
        QTRY_COMPARE(gateKey(), QStringLiteral("auth"));
        QTRY_VERIFY(loaded("authLoader"));
        QTRY_VERIFY_WITH_TIMEOUT(!loaded("homeLoader"), 3000);
        QCOMPARE(topPage(), page);
        QCOMPARE(m_window->activeFocusItem(), page);
        // Escape closes a page pushed over the gate, and never the gate itself.
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_COMPARE(Navigator::instance().depth(), 1);
        QTest::keyClick(m_window, Qt::Key_Escape);
        QCOMPARE(Navigator::instance().depth(), 1);
        // The keyboard is back with the sign-in screen.
        QTest::keyClick(m_window, Qt::Key_Right);
        QCOMPARE(loaded("authLoader")->property("screenState").value<QObject*>()->property("page").toInt(),
                 1);
    }

    // The expected kind is "message" or "file" for these two types and "link" for another type or
    // none. An empty kind means that no page may open, whether or not the item is taken.
    void scanLinks_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QVariantMap>("item"); // empty: nothing pending
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("kind"); // empty: no scanner page
        QTest::addColumn<QString>("value");
        const QVariantMap message{{"type", "message"}, {"value", "You won a prize"}};
        QTest::newRow("message") << "dovuvevude://scan" << message << true << "message"
                                 << "You won a prize";
        QTest::newRow("file") << "dovuvevude://scan" << QVariantMap{{"type", "file"}, {"value", "/tmp/a.pdf"}}
                              << true << "file"
                              << "/tmp/a.pdf";
        QTest::newRow("other type is a link")
            << "dovuvevude://scan" << QVariantMap{{"type", "url"}, {"value", "https://x.example"}} << true
            << "link"
            << "https://x.example";
        // The path and the query play no part: the scheme and the host decide.
        QTest::newRow("no type is a link") << "dovuvevude://scan/any?path=ignored"
                                           << QVariantMap{{"value", "https://y.example"}} << true << "link"
                                           << "https://y.example";
        QTest::newRow("no pending item") << "dovuvevude://scan" << QVariantMap{} << true << ""
                                         << "";
        // The link matches, so the item is taken, but nothing opens without a session.
        QTest::newRow("signed out") << "dovuvevude://scan" << message << false << ""
                                    << "";
        QTest::newRow("other host") << "dovuvevude://connect" << message << true << ""
                                    << "";
        QTest::newRow("other scheme") << "https://scan" << message << true << ""
                                      << "";
        // Without "//" the word is the URL's path and its host is empty, so this is not a scan
        // link.
        QTest::newRow("host in the path") << "dovuvevude:scan" << message << true << ""
                                          << "";
        // Taken like a valid item, but there is nothing to scan and so no page opens.
        QTest::newRow("no value") << "dovuvevude://scan" << QVariantMap{{"type", "message"}} << true << ""
                                  << "";
    }

    void scanLinks() {
        QFETCH(QString, link);
        QFETCH(QVariantMap, item);
        QFETCH(bool, signedIn);
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QVERIFY(m_window);
        setSignedIn(signedIn);
        popToGate();
        // The row must start with nothing pending, or an item left by an earlier one could open
        // the scanner in its place.
        QVERIFY(!test_support::waitTask(SharedScan::instance().take()).has_value());
        if (!item.isEmpty()) {
            SharedItem shared;
            for (auto it = item.cbegin(); it != item.cend(); ++it)
                shared.insert(it.key(), it.value().toString());
            SharedScan::instance().offer(shared);
        }

        // Created after the pages are popped, so it counts nothing but what the link opens.
        QSignalSpy opened(&Navigator::instance(), &Navigator::opened);
        DeepLinks::instance().deliver(QUrl(link));

        if (kind.isEmpty()) {
            // The link is handled within its delivery: the pending item is asked for at once.
            QCoreApplication::processEvents();
            QCOMPARE(opened.count(), 0);
            QCOMPARE(Navigator::instance().depth(), 1);
        } else {
            QTRY_COMPARE(opened.count(), 1);
            QCOMPARE(Navigator::instance().depth(), 2);
            QCOMPARE(opened.at(0).at(0).value<Route::Name>(), Route::Scanner);
            // The signal carries the route and then the page's properties, with the scan request
            // nested among them.
            const QVariantMap request = opened.at(0).at(1).toMap().value("request").toMap();
            QCOMPARE(request.value("kind").toString(), kind);
            QCOMPARE(request.value("value").toString(), value);
            QCOMPARE(topPage()->property("embedded").toBool(), false);
        }
        // A scheme-and-host match takes the item, whatever happens next; any other link leaves it.
        const bool taken = isScanLink(QUrl(link));
        // For "other host" the item is still there and this call removes it, which leaves the next
        // row a clean start. For "signed out" the link has already taken it. With no item offered,
        // nothing is expected either way.
        QCOMPARE(test_support::waitTask(SharedScan::instance().take()).has_value(),
                 !item.isEmpty() && !taken);
        popToGate();
    }

    // After sign-in the keyboard is on the home's main action, and it is there again when a later
    // launch shows the window that was closed to the status area.
    void theKeyboardStartsOnTheMainAction() {
        QVERIFY(m_window);
        popToGate();
        setSignedIn(false);
        QTRY_COMPARE(gateKey(), QStringLiteral("auth"));
        setSignedIn(true);
        QTRY_COMPARE(gateKey(), QStringLiteral("home"));
        const auto focusedName = [&] {
            return m_window->activeFocusItem() ? m_window->activeFocusItem()->objectName() : QString();
        };
        QTRY_COMPARE(focusedName(), QStringLiteral("primaryConnectButton"));
        // The phone layout's main action is its card's button.
        m_window->resize(430, 900);
        QTRY_COMPARE(focusedName(), QStringLiteral("cardConnectButton"));
        m_window->resize(testing::windowWidth, testing::windowHeight);
        QTRY_COMPARE(focusedName(), QStringLiteral("primaryConnectButton"));

        m_window->hide();
        QTRY_VERIFY(!m_window->isVisible());
        // What a later launch does with the running window.
        m_window->show();
        m_window->raise();
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QTRY_COMPARE(focusedName(), QStringLiteral("primaryConnectButton"));
    }

    void cleanupTestCase() {
        if (Brain::instance().currentSession()) test_support::waitTask(Brain::instance().signOut());
        // Closes the window and its QML here, while the messenger still exists: the messenger is
        // declared after the engine and would otherwise be destroyed first.
        m_engine.reset();
    }
};

QTEST_MAIN(AppRootTest)
#include "tst_app_root.moc"
