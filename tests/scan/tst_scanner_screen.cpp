// The scanner screen ("Security Tools") driven by real checks: the scam rules, link lookups
// answered by a scripted server, files against the devserver and the seed filter, and the scan
// link handing a shared item over.
#include "auth_gate_state.h"
#include "backend/brain.h"
#include "build_config.h"
#include "navigation/navigator.h"
#include "platform/app_identity.h"
#include "platform/deep_links.h"
#include "platform/feedback.h"
#include "platform/file_picker.h"
#include "scan/malware_db.h"
#include "scan/scanner_service.h"
#include "scan/shared_scan.h"
#include "scan_test_util.h"
#include "scanner_screen_driver.h"
#include "support/accessibility_walk.h"
#include "support/devserver_fixture.h"
#include "support/screen_sizes.h"
#include "support/scripted_server.h"
#include "support/signal_values.h"
#include "support/wait_task.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Used both to script replies and to look up the requests that came in, so the two agree on the
// path.
const QByteArray kScanUrl = "/functions/v1/scan-url";
// One sentence that sets off four reasons, listed in the "scam message" row. It holds no link, so
// the tests using it script no reply.
const QString kScam = QStringLiteral("final notice: pay the customs fee by bitcoin, otp inside");

std::optional<QByteArray> noFile() {
    return std::nullopt;
}
} // namespace

// Each test builds its own screen, but the scripted server and the singletons set up in
// initTestCase live through the whole run. A test that counts requests or depends on a reply
// therefore clears what earlier tests left behind.
class ScannerScreenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void resultCards_data();
    void resultCards();
    void blankInputDoesNothing();
    void toolSwitchClearsTheResultButNotTheRunningCheck();
    void cancelledPickDoesNothing();
    void sharedMessageRunsOncePerOpening();
    void sharedFileRunsTheFileCheck();
    void accessibleNames();
    void tabLeavesTheMessageField();
    void verdictIsAnnounced();
    void textsNameTheDevice();

private:
    std::unique_ptr<ScannerScreenState> scripted(std::optional<ScanRequest> request = std::nullopt,
                                                 ScannerScreenState::FilePick pick = {});
    void screenshot(ScannerScreenDriver& driver, const QString& name);

    // Declared first and so destroyed last: the files in it outlast the server and scanner below.
    NativeTempDir m_dir;
    std::unique_ptr<DevServerFixture> m_devserver;
    // Owned through its QObject parent, this test object. Children go in the base destructor,
    // after the members, so the server outlives the two objects below that were built on it.
    ScriptedServer* m_scripted = nullptr;
    // Has to stay above the scanner, which is built with its caller() and is destroyed before it.
    std::unique_ptr<FunctionsOver> m_functions;
    std::unique_ptr<ScannerService> m_scriptedScanner;
};

void ScannerScreenTest::initTestCase() {
    // The environment is set before the app's singletons are first used below, so that whatever
    // they read from it is already the test's own.
    qputenv("HOME", m_dir.filePath("home").toUtf8());
    qputenv("PELMORA_SESSION_STORE", "file");
    qputenv("PELMORA_SCREENSHOT_DIR", QByteArray(PELMORA_BINARY_DIR "/screenshots/scanner"));
    AppIdentity::apply();
    m_devserver = std::make_unique<DevServerFixture>();
    // waitTask holds each step until its task is done, which keeps the order: initialize, sign in,
    // then load the malware database.
    test_support::waitTask(Brain::instance().initialize());
    test_support::waitTask(Brain::instance().signIn(m_devserver->demoEmail(), m_devserver->demoPassword()));
    test_support::waitTask(MalwareDb::instance().ensureLoaded());
    m_scripted = new ScriptedServer(this);
    m_functions = std::make_unique<FunctionsOver>(m_scripted->baseUrl());
    m_scriptedScanner = std::make_unique<ScannerService>(MalwareDb::instance(), m_functions->caller());
    writeFile(m_dir.filePath("eicar.com"), kEicarBytes);
    writeFile(m_dir.filePath("notes.pdf"), "plain harmless text\n");
    // The byte E9 followed by a dot is not valid UTF-8, so the path is put together as bytes
    // instead of going through a QString file name.
    writeNativeFile(QFile::encodeName(m_dir.path()) + "/invoice\xe9.com", kEicarBytes);
    // The window's picker, answered as its dialog answers.
    FilePicker::instance().attachHost();
}

std::unique_ptr<ScannerScreenState> ScannerScreenTest::scripted(std::optional<ScanRequest> request,
                                                                ScannerScreenState::FilePick pick) {
    // With no pick given, the file button gets a coroutine that ends with an empty optional, the
    // answer of a cancelled dialog. The lambda captures nothing, so the coroutine has no captures
    // that could go out of scope while it is suspended.
    if (!pick) pick = []() -> QCoro::Task<std::optional<QByteArray>> { co_return noFile(); };
    return std::make_unique<ScannerScreenState>(std::move(request), *m_scriptedScanner, std::move(pick));
}

// QVERIFY returns from this helper alone: a failed picture marks the test as failed and skips the
// remaining sizes, while the caller runs on.
void ScannerScreenTest::screenshot(ScannerScreenDriver& driver, const QString& name) {
    for (const testing::ScreenSize& size : testing::screenSizes)
        QVERIFY(testing::showAtSize(driver.fixture, size, name));
}

void ScannerScreenTest::resultCards_data() {
    QTest::addColumn<QString>("tool");         // the chip to select
    QTest::addColumn<QString>("input");        // text typed, or the file picked (its name's bytes in Latin-1)
    QTest::addColumn<QByteArray>("linkReply"); // the scripted "scan-url" answer, if any
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("bullets");
    const QString careful = QStringLiteral("Be careful — here's what stood out:");
    const QString linkClean =
        QStringLiteral("This link isn't on our threat lists. Stay alert — that's not a guarantee it's safe.");
    // The lists are compared in order, so the bullets must come out in exactly this sequence.
    QTest::newRow("scam message") << "messageChip" << kScam << QByteArray() << "malicious"
                                  << "Looks like a scam" << careful
                                  << QStringList{"Creates urgency or pressure to act fast",
                                                 "Asks for money, gift cards, or crypto",
                                                 "Tries to harvest passwords, codes, or personal details",
                                                 "Impersonates a delivery service or government body"};
    // The verdict does not follow from the number of reasons alone: one reason makes this message
    // suspicious, while the one reason in the next row leaves its message clean.
    QTest::newRow("possible scam") << "messageChip"
                                   << "  you've won  " << QByteArray() << "suspicious"
                                   << "Possibly a scam" << careful
                                   << QStringList{"Asks for money, gift cards, or crypto"};
    // A clean verdict can still carry bullets, and the card shows them.
    QTest::newRow("clean message with a reason")
        << "messageChip"
        << "a tomato salad" << QByteArray() << "clean"
        << "No obvious red flags"
        << "We didn't spot common scam signals. Still trust your instincts."
        << QStringList{"Impersonates a delivery service or government body"};
    // The address has no scheme, yet it must still be found in the text and looked up. "Contains a
    // link" comes from the message itself, the second bullet from the scripted reply.
    QTest::newRow("message with a dangerous link")
        << "messageChip"
        << "look at evil.example/x" << QByteArray(R"({"verdict":"malicious","category":null})") << "malicious"
        << "Looks like a scam" << careful
        << QStringList{"Contains a link", "A link in this message is on a known threat list"};
    QTest::newRow("dangerous link with category")
        << "linkChip"
        << " https://evil.example/login " << QByteArray(R"({"verdict":"malicious","category":"phishing"})")
        << "malicious"
        << "Dangerous link"
        << "This link is on a known threat list (phishing). Don't open it." << QStringList{};
    // The category key is left out altogether, and the body then has no brackets.
    QTest::newRow("dangerous link") << "linkChip"
                                    << "https://evil.example/" << QByteArray(R"({"verdict":"malicious"})")
                                    << "malicious"
                                    << "Dangerous link"
                                    << "This link is on a known threat list. Don't open it." << QStringList{};
    QTest::newRow("suspicious link") << "linkChip"
                                     << "https://odd.example/"
                                     << QByteArray(R"({"verdict":"suspicious","category":"malware"})")
                                     << "suspicious"
                                     << "Suspicious"
                                     << "This site has hosted malware before. Treat it with caution."
                                     << QStringList{};
    QTest::newRow("clean link") << "linkChip"
                                << "https://fine.example/" << QByteArray(R"({"verdict":"clean"})") << "clean"
                                << "No threats found" << linkClean << QStringList{};
    // A verdict word other than malicious, suspicious or clean ends as clean, with the same card
    // as the row above.
    QTest::newRow("unknown link is green")
        << "linkChip"
        << "https://new.example/" << QByteArray(R"({"verdict":"phishing"})") << "clean"
        << "No threats found" << linkClean << QStringList{};
    // "500" is a marker for resultCards, which answers with that HTTP status and a JSON error
    // instead of sending it as the reply body.
    QTest::newRow("link lookup fails") << "linkChip"
                                       << "https://down.example/" << QByteArray("500") << "unknown"
                                       << "Couldn't check"
                                       << "Please try again in a moment." << QStringList{};
    QTest::newRow("EICAR file") << "fileChip"
                                << "eicar.com" << QByteArray() << "malicious"
                                << "Malware detected"
                                << "This file matches known malware (EICAR-Test-File). Delete it."
                                << QStringList{};
    // The E9 byte becomes one QString character here, and toLatin1 in resultCards turns it back
    // into that byte, so the path matches the file written in initTestCase.
    QTest::newRow("EICAR file, Latin-1 name")
        << "fileChip" << QString::fromLatin1("invoice\xe9.com") << QByteArray() << "malicious"
        << "Malware detected"
        << "This file matches known malware (EICAR-Test-File). Delete it." << QStringList{};
    QTest::newRow("clean file")
        << "fileChip"
        << "notes.pdf" << QByteArray() << "clean"
        << "No known malware"
        << "This file isn't in the malware database. That's reassuring but not a 100% guarantee."
        << QStringList{};
    // initTestCase writes no file of this name. A file that can't be read must end as unknown,
    // never as clean.
    QTest::newRow("unreadable file") << "fileChip"
                                     << "missing.exe" << QByteArray() << "unknown"
                                     << "Couldn't check"
                                     << "Please try again in a moment." << QStringList{};
}

// Takes one row through the screen as a user would: select the chip, fill in the input, press the
// button, answer the picker for a file, then compare the state and the card with the row.
void ScannerScreenTest::resultCards() {
    QFETCH(QString, tool);
    QFETCH(QString, input);
    QFETCH(QByteArray, linkReply);
    QFETCH(QString, verdict);
    QFETCH(QString, title);
    QFETCH(QString, body);
    QFETCH(QStringList, bullets);
    // The server is shared by the rows. Old replies could answer this check, and old requests
    // would break the count of one further down.
    m_scripted->clearScripts();
    m_scripted->clearRequests();
    if (linkReply == "500")
        m_scripted->script("POST", kScanUrl, ScriptedServer::json(500, R"({"error":"down"})"));
    else if (!linkReply.isEmpty())
        m_scripted->script("POST", kScanUrl, ScriptedServer::json(200, linkReply));

    // File rows use a default state, whose pick goes through the window's FilePicker and can be
    // answered below. The other rows use the scripted scanner.
    const bool file = tool == QLatin1String("fileChip");
    ScannerScreenDriver driver(file ? std::make_unique<ScannerScreenState>() : scripted());
    QVERIFY(driver.screen);
    // The spy starts after the screen is built and is read right after the chip is pressed, so the
    // list must hold that one click and nothing else.
    QSignalSpy feedback(&Feedback::instance(), &Feedback::performed);
    QVERIFY(driver.press(tool));
    QCOMPARE(test_support::signalValues<Feedback::Kind>(feedback),
             QList<Feedback::Kind>{Feedback::Kind::SelectionClick});
    QString button;
    if (tool == QLatin1String("linkChip")) {
        driver.state->setLinkInput(input);
        button = QStringLiteral("checkLinkButton");
    } else if (tool == QLatin1String("messageChip")) {
        driver.state->setMessageInput(input);
        button = QStringLiteral("checkMessageButton");
    } else {
        button = QStringLiteral("checkFileButton");
    }
    QVERIFY(driver.press(button));
    if (file) {
        // The pick is asynchronous. Completing it before it is pending would leave no request to
        // answer.
        QTRY_VERIFY_WITH_TIMEOUT(FilePicker::instance().pending(), 5000);
        // The URL is built from the raw path bytes, keeping the slashes: E9 becomes %E9, giving
        // "invoice%E9.com". Going through a QString and QUrl::fromLocalFile would give the UTF-8
        // form %C3%A9, which names another file.
        const QByteArray picked = QFile::encodeName(m_dir.path()) + '/' + input.toLatin1();
        FilePicker::instance().complete(
            QUrl(QStringLiteral("file://") + QString::fromLatin1(picked.toPercentEncoding("/"))));
    }
    QTRY_VERIFY_WITH_TIMEOUT(driver.state->hasResult(), 15000);
    // Checked without waiting: the check must already be over when its result shows.
    QVERIFY(!driver.state->busy());
    QCOMPARE(driver.state->resultVerdict(), verdict);
    QCOMPARE(driver.cardTitle(), title);
    QCOMPARE(driver.state->resultBody(), body);
    QCOMPARE(driver.state->resultBullets(), bullets);
    // The same list is read from the card item as well, which proves that the binding from state
    // to card works.
    QCOMPARE(driver.item(QStringLiteral("resultCard"))->property("bullets").toStringList(), bullets);
    // The link went out trimmed.
    if (tool == QLatin1String("linkChip")) {
        // One press must send exactly one request.
        QCOMPARE(m_scripted->requestsTo(kScanUrl).size(), 1);
        QCOMPARE(QJsonDocument::fromJson(m_scripted->requestsTo(kScanUrl).first().body)["url"].toString(),
                 input.trimmed());
    }
    // The row's name becomes the picture's name, with dashes for spaces: "clean link" is saved
    // under "scanner-clean-link".
    screenshot(driver,
               QStringLiteral("scanner-") + QString::fromUtf8(QTest::currentDataTag()).replace(' ', '-'));
}

// Blank means spaces, tabs and line breaks too. Neither check may start, which is shown by no busy
// change, no result and no request.
void ScannerScreenTest::blankInputDoesNothing() {
    m_scripted->clearRequests();
    ScannerScreenDriver driver(scripted());
    driver.state->setLinkInput(QStringLiteral("   "));
    // Counting the signal also catches a check that started and ended before the end of the test,
    // which a look at busy() there would not.
    QSignalSpy busy(driver.state, &ScannerScreenState::busyChanged);
    QVERIFY(driver.press(QStringLiteral("checkLinkButton")));
    driver.state->selectTool(ScannerScreenState::Message);
    driver.state->setMessageInput(QStringLiteral(" \n\t "));
    QVERIFY(driver.press(QStringLiteral("checkMessageButton")));
    QCOMPARE(busy.count(), 0);
    QVERIFY(!driver.state->hasResult());
    QVERIFY(m_scripted->requests().isEmpty());
}

void ScannerScreenTest::toolSwitchClearsTheResultButNotTheRunningCheck() {
    m_scripted->clearScripts();
    // Scripted once for the two link checks below.
    m_scripted->script("POST", kScanUrl, ScriptedServer::json(200, R"({"verdict":"clean"})"));
    ScannerScreenDriver driver(scripted());
    driver.state->setLinkInput(QStringLiteral("https://fine.example/"));
    driver.state->checkLink();
    QTRY_VERIFY_WITH_TIMEOUT(driver.state->hasResult(), 10000);
    driver.state->selectTool(ScannerScreenState::File);
    QVERIFY(!driver.state->hasResult());
    QVERIFY(!driver.item(QStringLiteral("resultCard"))->isVisible());

    // The link is not typed again: switching tools drops the result but has to keep the input.
    driver.state->selectTool(ScannerScreenState::Link);
    driver.state->checkLink();
    // Read right after the call, so checkLink must set busy before it returns, and the button is
    // disabled with it.
    QVERIFY(driver.state->busy());
    QVERIFY(!driver.item(QStringLiteral("checkLinkButton"))->isEnabled());
    for (const testing::ScreenSize& size : testing::screenSizes)
        QVERIFY(testing::showAtSize(driver.fixture, size, QStringLiteral("scanner-busy")));
    // Switching during a check must not drop it. The link's result still arrives and is shown
    // while the message tool stays selected.
    driver.state->selectTool(ScannerScreenState::Message);
    QTRY_VERIFY_WITH_TIMEOUT(driver.state->hasResult(), 10000);
    QCOMPARE(driver.state->tool(), ScannerScreenState::Message);
    QCOMPARE(driver.state->resultTitle(), QStringLiteral("No threats found"));
}

// Relies on the default pick of scripted(), which ends with no file.
void ScannerScreenTest::cancelledPickDoesNothing() {
    ScannerScreenDriver driver(scripted());
    driver.state->selectTool(ScannerScreenState::File);
    QSignalSpy busy(driver.state, &ScannerScreenState::busyChanged);
    QVERIFY(driver.press(QStringLiteral("checkFileButton")));
    // Lets queued work from the pick run first; otherwise a count of zero could just mean it was
    // read too early.
    QCoreApplication::processEvents();
    QCOMPARE(busy.count(), 0);
    QVERIFY(!driver.state->hasResult());
}

void ScannerScreenTest::sharedMessageRunsOncePerOpening() {
    testing::QmlFixture fixture;
    QVERIFY(fixture.loadInline("PelmoraNavigator { initialItem: Item {} }"));
    AuthGateState gate;
    gate.start();
    // The second pass shows that a fresh share runs again after the first one was used up and its
    // page closed.
    for (int opening = 0; opening < 2; ++opening) {
        // The share must be waiting before the link is delivered, since the link itself carries no
        // content. A share names its kind under "type", while a page request uses "kind".
        SharedScan::instance().offer({{"type", "message"}, {"value", kScam}});
        // Made anew in each pass, so one opening counts as 1 both times.
        QSignalSpy opened(&Navigator::instance(), &Navigator::opened);
        DeepLinks::instance().deliver(QUrl(QStringLiteral("dovuvevude://scan")));
        QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 5000);
        QQuickItem* page = Navigator::instance().stackView()->property("currentItem").value<QQuickItem*>();
        QVERIFY(page);
        auto* state = page->property("screenState").value<ScannerScreenState*>();
        QVERIFY(state);
        QCOMPARE(state->tool(), ScannerScreenState::Message);
        QCOMPARE(state->messageInput(), kScam);
        QTRY_VERIFY_WITH_TIMEOUT(state->hasResult(), 10000);
        QCOMPARE(state->resultTitle(), QStringLiteral("Looks like a scam"));
        QSignalSpy busy(state, &ScannerScreenState::busyChanged);
        // The request was used up by the first run, so asking again must not start another check.
        state->maybeAutoRun();
        QCOMPARE(busy.count(), 0);
        if (opening == 0) {
            for (const testing::ScreenSize& size : testing::screenSizes)
                QVERIFY(testing::showAtSize(fixture, size, QStringLiteral("scanner-deep-link")));
        }
        Navigator::instance().pop();
        // Waits until just the bottom page is left, so that the next pass starts from the same
        // stack as the first.
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance().depth(), 1, 5000);
    }
}

void ScannerScreenTest::sharedFileRunsTheFileCheck() {
    testing::QmlFixture fixture;
    QVERIFY(fixture.loadInline("PelmoraNavigator { initialItem: Item {} }"));
    const QVariantMap request{{"kind", "file"}, {"value", m_dir.filePath("eicar.com")}};
    QQuickItem* page = Navigator::instance().open(Route::Scanner, {{"request", request}});
    QVERIFY(page);
    // The pointer turns null when the state is deleted, which the end of this test waits for. A
    // plain pointer would dangle there.
    QPointer state = page->property("screenState").value<ScannerScreenState*>();
    QCOMPARE(state->tool(), ScannerScreenState::File);
    // The check starts as part of opening the page, without a press.
    QVERIFY(state->busy());
    QTRY_VERIFY_WITH_TIMEOUT(state->hasResult(), 10000);
    QCOMPARE(state->resultTitle(), QStringLiteral("Malware detected"));
    // Closed while a check runs: the page and its state go, the late result changes nothing.
    const QVariantMap link{{"kind", "link"}, {"value", "https://late.example/"}};
    // This page opens on top of the file page, so popToRoot below closes both.
    page = Navigator::instance().open(Route::Scanner, {{"request", link}});
    state = page->property("screenState").value<ScannerScreenState*>();
    QVERIFY(state && state->busy());
    Navigator::instance().popToRoot();
    QTRY_VERIFY_WITH_TIMEOUT(state.isNull(), 5000);
}

void ScannerScreenTest::accessibleNames() {
    ScannerScreenDriver driver(scripted());
    QVERIFY(driver.fixture.waitForFrame());
    QStringList names;
    QList<QAccessibleInterface*> pending{QAccessible::queryAccessibleInterface(driver.fixture.window())};
    // Walks the accessibility tree level by level from the window. An invisible node adds no name,
    // but its children are still visited.
    while (!pending.isEmpty()) {
        QAccessibleInterface* node = pending.takeFirst();
        if (!node) continue;
        if (!node->state().invisible) names << node->text(QAccessible::Name);
        for (int i = 0; i < node->childCount(); ++i)
            pending << node->child(i);
    }
    // Names must match in full. The name itself is the failure message, so a failed run tells
    // which one was not found.
    for (const char* name : {"Link", "File", "Message", "Paste a link to check", "Check link"})
        QVERIFY2(names.contains(QLatin1String(name)), name);
}

// Tab in the message field moves on to "Check message" and Backtab back, typing no tab character.
void ScannerScreenTest::tabLeavesTheMessageField() {
    ScannerScreenDriver driver(scripted());
    QVERIFY(driver.fixture.waitForFrame());
    QVERIFY(driver.press(QStringLiteral("messageChip")));
    // Keys go to the item with focus, so the panel has to be showing before its field is given
    // focus.
    QTRY_VERIFY(driver.item(QStringLiteral("messagePanel"))->isVisible());
    QQuickItem* area = nullptr;
    // The named field wraps the real text area, and focus must land on the inner item. It is found
    // by class name, which needs no private Qt header.
    for (QQuickItem* candidate : driver.item(QStringLiteral("messageField"))->findChildren<QQuickItem*>())
        if (candidate->inherits("QQuickTextArea")) area = candidate;
    QVERIFY(area);
    area->forceActiveFocus();
    QTest::keyClick(driver.fixture.window(), Qt::Key_H);
    QTest::keyClick(driver.fixture.window(), Qt::Key_I);
    QTest::keyClick(driver.fixture.window(), Qt::Key_Tab);
    // Key presses without Shift type lower case. Had Tab been typed into the field, the text would
    // be "hi" and a tab character.
    QCOMPARE(driver.state->messageInput(), QStringLiteral("hi"));
    QCOMPARE(driver.fixture.window()->activeFocusItem(), driver.item(QStringLiteral("checkMessageButton")));
    QTest::keyClick(driver.fixture.window(), Qt::Key_Backtab);
    QCOMPARE(driver.fixture.window()->activeFocusItem(), area);
    QCOMPARE(driver.state->messageInput(), QStringLiteral("hi"));
}

// A reader is told the verdict when it appears, for a second check as for the first.
void ScannerScreenTest::verdictIsAnnounced() {
    ScannerScreenDriver driver(scripted());
    QVERIFY(driver.fixture.waitForFrame());
    // Listens from before the first check, so no announcement can slip by.
    testing::Announcements announcements(driver.fixture.window());
    QVERIFY(driver.press(QStringLiteral("messageChip")));
    // The two messages end with different titles, "Looks like a scam" and "No obvious red flags",
    // so the first announcement can't pass for the second.
    for (const QString& message : {kScam, QStringLiteral("a tomato salad")}) {
        driver.state->setMessageInput(message);
        QVERIFY(driver.press(QStringLiteral("checkMessageButton")));
        QTRY_VERIFY(!driver.cardTitle().isEmpty() && !driver.state->busy());
        QTRY_VERIFY2(announcements.said().contains(driver.cardTitle()),
                     qPrintable(announcements.said().join(u'|')));
    }
}

// Texts of every visible Text item under root.
static QStringList shownTexts(QQuickItem* root) {
    QStringList texts;
    // isVisible is false for an item under a hidden parent too, so a hidden panel's texts are left
    // out with the whole branch.
    if (!root || !root->isVisible()) return texts;
    if (root->inherits("QQuickText")) texts << root->property("text").toString();
    // Follows the visual tree, which is what is on screen, not QObject ownership.
    for (QQuickItem* child : root->childItems())
        texts << shownTexts(child);
    return texts;
}

// A desktop is not a phone: the screen names this computer; the phone's texts stay the Mac's.
void ScannerScreenTest::textsNameTheDevice() {
    ScannerScreenDriver driver(scripted());
    // Brings the file panel into view, so that its text is among those collected.
    driver.state->selectTool(ScannerScreenState::File);
    QVERIFY(driver.fixture.waitForFrame());
    // Joined with line breaks, so a phrase can't match across two separate texts.
    const QString shown = shownTexts(driver.fixture.rootItem()).join(QLatin1Char('\n'));
    QVERIFY2(!shown.contains(QLatin1String("phone")), qPrintable(shown));
    QVERIFY2(shown.contains(QLatin1String("your files never leave this computer.")), qPrintable(shown));
    QVERIFY2(shown.contains(QLatin1String("The file itself never leaves this computer.")), qPrintable(shown));
    // The Mac wording is asked for by name, so this holds on whichever platform the test runs.
    QVERIFY(
        scannerWording(DeviceScanPlatform::Mac).introText.endsWith(QLatin1String("never leave the phone.")));
    QVERIFY(
        scannerWording(DeviceScanPlatform::Mac).fileText.endsWith(QLatin1String("never leaves your phone.")));
}

// Unlike a guiless main, this creates a GUI application, which the windows and key events here
// need.
QTEST_MAIN(ScannerScreenTest)
#include "tst_scanner_screen.moc"
